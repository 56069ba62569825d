#pragma once
// Pieces the material editors share: the number fields and the pick lists.
#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace yl {

class App;

// The number typed in `edit` (trimmed in place; empty counts as 0). Text that is no number
// shows an error box naming the field, focuses it and gives nullopt: nothing may be written.
std::optional<double> typedAmount(App& app, QWidget* owner, QLineEdit* edit, const QString& field);

// Refills an editable pick list with the distinct values of a column, keeping the typed text.
// `sql` is the window's own fixed select.
void fillPickList(App& app, QComboBox* combo, const QString& sql);

}  // namespace yl
