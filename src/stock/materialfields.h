#pragma once
// Pieces the material editors share: the fields as they are built, the number fields and the
// pick lists.
#include <QString>
#include <optional>

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QWidget;

namespace yl {

class App;

// The fields every material editor opens with, made in this order and added as rows of
// `form`: 用料名称 (Edit1), 单位 (ComboBox1) and 进价 in 元 (Edit2).
void addMaterialHead(QWidget* parent, QFormLayout* form, QLineEdit*& name, QComboBox*& unit,
                     QLineEdit*& cost);

// The refusal of a name and unit another material has: the operator is pointed to the stock-in.
QString materialTakenText();

// An amount field with its unit ("元") written after it, in one row of a form.
QWidget* withUnit(QWidget* parent, QLineEdit* edit, const QString& unit);

// The number typed in `edit` (trimmed in place; empty counts as 0). Text that is no number
// shows an error box naming the field, focuses it and gives nullopt: nothing may be written.
std::optional<double> typedAmount(App& app, QWidget* owner, QLineEdit* edit, const QString& field);

// A cost typed in `edit`, as typedAmount() reads it, kept to the fen: the box then shows the
// figure that is stored.
std::optional<double> typedCost(App& app, QWidget* owner, QLineEdit* edit);

// Whether 进价 times the quantity (the stock-in's 总进价) stays within the program's bound;
// otherwise an error box says so and the quantity gets the focus: nothing may be written.
bool stockInTotalInRange(App& app, QWidget* owner, QLineEdit* quantityEdit, double cost, double quantity);

// Refills an editable pick list with the distinct values of a column, keeping the typed text.
// `sql` is the window's own fixed select.
void fillPickList(App& app, QComboBox* combo, const QString& sql);
// The pick lists of the units the materials have and of the remarks of earlier stock-ins.
void fillMaterialUnits(App& app, QComboBox* combo);
void fillStockInRemarks(App& app, QComboBox* combo);

}  // namespace yl
