#pragma once
// Small pieces that several windows build the same way: a named pop-up menu item, a button
// of the "操作导航" panel, the row of buttons under a dialog's fields ("保存" / "退出"), a
// drop-down list read afresh that keeps what the operator typed, and a list grid reloaded in
// place that keeps the row the operator was on.
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "core/sql.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QEvent;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace yl {

class DataGrid;

// A pop-up menu of `owner` with its object name ("PopupMenu1").
QMenu* namedMenu(QWidget* owner, const char* name);

// A menu item with its object name ("N1") and text.
QAction* namedAction(QMenu* menu, const char* name, const char* text);

// A button of a list window's "操作导航" panel: named, 30 pixels high at least.
QPushButton* navButton(QWidget* parent, const char* name, const char* text);

// The "操作导航" panel of a list window (GroupBox1); the caller lays its buttons out.
QGroupBox* navPanel(QWidget* parent);

// A panel button (text only) that drops `menu` down at a click.
QToolButton* menuButton(QWidget* parent, const char* name, const char* text, QMenu* menu);

// A line edit under its object name ("Edit1").
QLineEdit* namedEdit(QWidget* parent, const char* name);
// An editable pick list under its object name; typed text is never added to the list.
QComboBox* pickCombo(QWidget* parent, const char* name);
// A date box ("yyyy-MM-dd", calendar pop-up) under its object name.
QDateEdit* dateBox(QWidget* parent, const char* name);

// A warning note in red, wrapped to its width, under its object name ("Label10").
QLabel* redNote(QWidget* parent, const char* name, const QString& text);

// One button of a dialog's button row: where it is kept, its object name and its text.
struct RowButton {
  QPushButton*& button;
  const char* name;
  QString text;
};

// Adds the buttons to `row` after a stretch, so they stand at the right.
void fillButtonRow(QHBoxLayout* row, QWidget* parent, std::initializer_list<RowButton> buttons);
// A new row of buttons at the right, added to `into` under what is there.
QHBoxLayout* addButtonRow(QBoxLayout* into, QWidget* parent, std::initializer_list<RowButton> buttons);

// Whether the event is the focus leaving a field for another one; a box or a list popping up,
// or another window taking over, is no leaving (the field's "on exit" check waits for then).
bool leavesField(const QEvent* e);

// Runs `rule` each time the focus passes from `field` to another control of its window, however
// it moves: Tab, a click, or the program moving it. A picker or message box that had the window
// in the background is no leaving; when the window comes back with the focus set elsewhere
// meanwhile (a picker filled the field and moved on), the rule runs then, once.
void onLeavingField(QWidget* field, std::function<void()> rule);

// Holds `flag` true while a save runs, so that the "left the field" checks the save's own
// messages set off stay quiet; false again however the save ends.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

// Runs the grid's select again and goes back to the row whose `key` field it was on; a row
// gone leaves the cursor at the same place (or the last row). An empty grid stays empty.
void reloadKeepingRow(DataGrid& grid, const QSqlDatabase& db, const QString& sql, const Values& values,
                      const QString& key);

}  // namespace yl
