#pragma once
// Driving windows as an operator does: find a control by its name, type (Chinese too),
// press Enter, click, pick combo items, dates, radio items and pop-up menu items, tick check
// boxes, read grid cells. A driver refuses (fails the test) what the operator could not do:
// a disabled control, an item the list does not hold, a date outside the picker's range.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDate>
#include <QFile>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

#include "support/printers.h"

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QMenu;

namespace yl {
class DataGrid;
class RadioGroup;
}  // namespace yl

namespace yl::test {

// Text written in the test's source (UTF-8), Chinese included.
inline QString u8(const char* s) {
  return QString::fromUtf8(s);
}

// The bytes of a file as written; empty when it cannot be read.
inline QByteArray fileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tests reach a window's controls through its public members (w.Edit1). What has no member —
// a main-window action, shortcut or status pane, a part of a platform dialog, a control of a
// window laid out in a .ui file — is looked up here by its object name, and only here.

// Says in the test's failures that `root` holds nothing of the type asked for under `name`.
void reportMissing(const QObject* root, const QString& name);

// The object of type T named `name` below `root` (the root itself included); null when none.
template <class T = QWidget>
T* lookup(QObject* root, const QString& name) {
  if (!root) return nullptr;
  if (root->objectName() == name)
    if (T* t = qobject_cast<T*>(root)) return t;
  return root->findChild<T*>(name);
}

// The same, failing the test when there is none.
template <class T = QWidget>
T* find(QObject* root, const QString& name) {
  T* t = lookup<T>(root, name);
  if (!t) reportMissing(root, name);
  return t;
}

// The control named `name` below `root`; fails the test when there is none.
inline QWidget* findControl(QWidget* root, const QString& name) {
  return find<QWidget>(root, name);
}

// Gives the control the focus and types `text` into it as the keyboard and input method
// would (replacing nothing: the caret is where the control keeps it).
void typeText(QWidget* w, const QString& text);
// Clears an edit, then types.
void setText(QWidget* w, const QString& text);
void pressEnter(QWidget* w);
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
void click(QWidget* w);
// Clicks the button named `name` below `root`.
void clickNamed(QWidget* root, const QString& name);

// The text of a grid cell as shown.
QString cell(QAbstractItemView* view, int row, int column);
int rowCount(QAbstractItemView* view);

// Chooses the combo item whose text is `text` as from the drop-down list: the item becomes
// current and the combo reports it activated (activated, textActivated).
void chooseItem(QComboBox* combo, const QString& text);

// Sets the date of a date or date-and-time picker as picked from its calendar (the time of a
// QDateTimeEdit stays); the picker reports dateChanged.
void setDate(QDateTimeEdit* edit, const QDate& date);

// Clicks the radio button of a RadioGroup by its index or its caption.
void chooseRadio(RadioGroup* group, int index);
void chooseRadio(RadioGroup* group, const QString& caption);

// Ticks or clears a check box (or any checkable button) by clicking it when it is not
// already so, so its clicked and toggled handlers run.
void setChecked(QAbstractButton* box, bool on);

// Triggers the item of a pop-up menu whose object name or caption ("&" left out) is
// `nameOrText`, searching sub-menus too. The second form searches every menu below a window.
void triggerMenuItem(QMenu* menu, const QString& nameOrText);
void triggerMenuItem(QWidget* window, const QString& nameOrText);

// A DataGrid cell's text as shown, by row (in the order shown) and field; fails the test when
// the grid has no such field or row.
QString gridText(const DataGrid* grid, int row, const QString& field);
// Every shown row's text of a field.
QStringList gridColumn(const DataGrid* grid, const QString& field);
// The first row (in the order shown) whose field shows `text`; -1 when none.
int findRow(const DataGrid* grid, const QString& field, const QString& text);

// Lets queued events and zero-length timers run.
void settle();

}  // namespace yl::test
