#pragma once
// What the member-type windows share: the database error box and the refusal of a check.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace yl {

class App;
class DbError;
struct TypeProblem;

void showTypeDbError(App& app, QWidget* owner, const DbError& e);
// Shows a refusal of the type checks and puts the focus where it belongs.
void showTypeProblem(App& app, QWidget* owner, const TypeProblem& p, QLineEdit* name, QComboBox* discount,
                     QComboBox* goods);

}  // namespace yl
