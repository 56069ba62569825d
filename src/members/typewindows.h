#pragma once
// What the new-type and edit windows share: reading and checking the fields, and the refusal
// of a check.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace yl {

class App;
struct TypeInput;
struct TypeProblem;

// Shows a refusal of the type checks and puts the focus where it belongs.
void showTypeProblem(App& app, QWidget* owner, const TypeProblem& p, QLineEdit* name, QComboBox* discount,
                     QComboBox* goods);

// Trims the name and the two discounts in their boxes and checks them (`isNew`: the name must
// be free too). False after a refusal or a failed read has been shown; `out` holds the type.
bool takeTypeInput(App& app, QWidget* owner, QLineEdit* name, QComboBox* discount, QComboBox* goods,
                   bool isNew, TypeInput* out);

}  // namespace yl
