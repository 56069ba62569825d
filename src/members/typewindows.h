#pragma once
// What the new-type and edit windows share: the refusal of a check.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace yl {

class App;
struct TypeProblem;

// Shows a refusal of the type checks and puts the focus where it belongs.
void showTypeProblem(App& app, QWidget* owner, const TypeProblem& p, QLineEdit* name, QComboBox* discount,
                     QComboBox* goods);

}  // namespace yl
