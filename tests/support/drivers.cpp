/*
 * Drives Qt widgets the way an operator would, for tests: typing through key clicks and
 * input-method events, clicking, picking combo, radio and date values, triggering menu items, and
 * reading grid and view cells. Editable combo boxes are redirected to their line edit, so typing,
 * clearing and Enter land where the keys would. A control that cannot be worked records a
 * non-fatal gtest failure that names what was found instead, and the driver returns without
 * acting, so the test goes on and reports every problem. settle pumps the event loop so the
 * effects of queued events are visible before the next check.
 */
#include "support/drivers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include "core/characters.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"

namespace yl::test {

// Tells apart a control that exists under the name but is of another class from one that is
// absent. The root's own name is checked first because findChild only searches descendants.
void reportMissing(const QObject* root, const QString& name) {
  if (!root) {
    ADD_FAILURE() << "no window to find " << name.toStdString() << " in";
    return;
  }
  const QObject* other = root->objectName() == name ? root : root->findChild<QObject*>(name);
  if (other)
    ADD_FAILURE() << "control " << name.toStdString() << " is a " << other->metaObject()->className();
  else
    ADD_FAILURE() << "no control named " << name.toStdString() << " in " << root->objectName().toStdString();
}

namespace {

// Only an editable combo has a line edit. A non-editable combo is returned as is and takes the
// keys itself.
QWidget* inputTarget(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return combo->lineEdit();
  return w;
}

}  // namespace

void typeText(QWidget* w, const QString& text) {
  if (!w) return;
  QWidget* target = inputTarget(w);
  target->setFocus(Qt::OtherFocusReason);
  // The index moves on by the whole character, so a character of two UTF-16 units is never split.
  // For example, "a" followed by one such character gives one key click and then one commit of two
  // units.
  for (qsizetype i = 0; i < text.size();) {
    const QChar ch = text[i];
    const qsizetype units = unitsOfCharacterAt(text, i);
    // Printable ASCII is sent as key clicks so key handlers fire. Control characters below 32,
    // such as a newline, go through the input method instead.
    if (ch.unicode() < 128 && ch.unicode() >= 32) {
      QTest::keyClick(target, ch.toLatin1());
    } else {
      // Non-ASCII text arrives through the input method, as from a Chinese IME: one whole
      // character at a time, both halves of one beyond U+FFFF together.
      QInputMethodEvent ev;
      ev.setCommitString(text.mid(i, units));
      QApplication::sendEvent(target, &ev);
    }
    i += units;
  }
}

void setText(QWidget* w, const QString& text) {
  if (!w) return;
  QWidget* target = inputTarget(w);
  if (auto* e = qobject_cast<QLineEdit*>(target)) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    // Select-all followed by Delete clears the text as an operator would, so the edit's change
    // signals fire. The key is skipped when the edit is already empty.
    if (!e->selectedText().isEmpty() || !e->text().isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) {
    p->clear();
  } else if (auto* t = qobject_cast<QTextEdit*>(target)) {
    t->clear();
  }
  // Gets the original widget, since typeText resolves the combo's edit itself.
  typeText(w, text);
}

void pressEnter(QWidget* w) {
  if (!w) return;
  QWidget* target = inputTarget(w);
  target->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(target, Qt::Key_Return);
}

void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods) {
  if (!w) return;
  // Unlike pressEnter, this does not move the focus first. The key goes to whatever state the
  // target is in.
  QTest::keyClick(inputTarget(w), static_cast<Qt::Key>(key), mods);
}

void click(QWidget* w) {
  if (!w) return;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    // QAbstractButton::click emits the usual click signals and does nothing on a disabled button.
    // Other widgets get a left mouse click at their centre.
    b->click();
    return;
  }
  QTest::mouseClick(w, Qt::LeftButton);
}

void clickNamed(QWidget* root, const QString& name) {
  click(findControl(root, name));
}

QString cell(QAbstractItemView* view, int row, int column) {
  if (!view || !view->model()) return {};
  // An out-of-range row or column gives an invalid index, whose data converts to an empty string.
  return view->model()->data(view->model()->index(row, column), Qt::DisplayRole).toString();
}

int rowCount(QAbstractItemView* view) {
  return view && view->model() ? view->model()->rowCount() : 0;
}

namespace {

// The operator can only work a control that is shown enabled.
bool usable(const QWidget* w, const char* what) {
  if (!w) {
    ADD_FAILURE() << "no " << what;
    return false;
  }
  if (!w->isEnabled()) {
    ADD_FAILURE() << what << " " << w->objectName().toStdString() << " is disabled";
    return false;
  }
  return true;
}

QString caption(const QAction* a) {
  return a->text().remove(QLatin1Char('&'));
}

// The first pass matches this level by object name, or by caption with '&' removed (for example,
// "&Save" matches "Save"). Separators are never matched by caption. Submenus are searched only
// afterwards, depth first, so a match at this level wins over a nested one.
QAction* findAction(const QList<QAction*>& actions, const QString& nameOrText) {
  for (QAction* a : actions)
    if (a->objectName() == nameOrText || (!a->isSeparator() && caption(a) == nameOrText)) return a;
  for (QAction* a : actions)
    if (QMenu* sub = a->menu())
      if (QAction* found = findAction(sub->actions(), nameOrText)) return found;
  return nullptr;
}

void trigger(QAction* a, const QString& nameOrText) {
  if (!a) {
    ADD_FAILURE() << "no menu item " << nameOrText.toStdString();
    return;
  }
  if (!a->isEnabled()) {
    ADD_FAILURE() << "menu item " << nameOrText.toStdString() << " is disabled";
    return;
  }
  a->trigger();
}

// A field here is a column heading, compared with the header's display text.
bool hasField(const DataGrid* grid, const QString& field) {
  const QAbstractItemModel* m = grid->model();
  if (!m) return false;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == field) return true;
  return false;
}

}  // namespace

void chooseItem(QComboBox* combo, const QString& text) {
  if (!usable(combo, "combo")) return;
  const int i = combo->findText(text, Qt::MatchExactly);
  if (i < 0) {
    QStringList items;
    for (int k = 0; k < combo->count(); ++k) items << combo->itemText(k);
    ADD_FAILURE() << "combo " << combo->objectName().toStdString() << " has no item " << text.toStdString()
                  << "; it holds: " << items.join(QStringLiteral(", ")).toStdString();
    return;
  }
  combo->setFocus(Qt::OtherFocusReason);
  // setCurrentIndex signals nothing when the index is unchanged. Emitting activated and
  // textActivated explicitly runs the handlers meant for an operator's choice, even when the same
  // item is chosen again.
  combo->setCurrentIndex(i);
  emit combo->activated(i);
  emit combo->textActivated(combo->itemText(i));
}

void setDate(QDateTimeEdit* edit, const QDate& date) {
  if (!usable(edit, "date picker")) return;
  if (edit->isReadOnly()) {
    ADD_FAILURE() << "date picker " << edit->objectName().toStdString() << " is read-only";
    return;
  }
  // A date the picker cannot show is reported, not set, so the test never goes on with a date
  // other than the one asked for.
  if (!date.isValid() || date < edit->minimumDate() || date > edit->maximumDate()) {
    ADD_FAILURE() << "date picker " << edit->objectName().toStdString() << " cannot show "
                  << date.toString(Qt::ISODate).toStdString();
    return;
  }
  edit->setFocus(Qt::OtherFocusReason);
  edit->setDate(date);
}

void chooseRadio(RadioGroup* group, int index) {
  if (!usable(group, "radio group")) return;
  QRadioButton* b = group->button(index);
  if (!b) {
    ADD_FAILURE() << "radio group " << group->objectName().toStdString() << " has no item " << index;
    return;
  }
  if (!usable(b, "radio item")) return;
  b->click();
}

void chooseRadio(RadioGroup* group, const QString& caption) {
  if (!group) {
    ADD_FAILURE() << "no radio group";
    return;
  }
  // Exact caption match; the index then goes through the checks of the index overload.
  const int i = group->items().indexOf(caption);
  if (i < 0) {
    ADD_FAILURE() << "radio group " << group->objectName().toStdString() << " has no item "
                  << caption.toStdString()
                  << "; it holds: " << group->items().join(QStringLiteral(", ")).toStdString();
    return;
  }
  chooseRadio(group, i);
}

void setChecked(QAbstractButton* box, bool on) {
  if (!usable(box, "check box")) return;
  if (!box->isCheckable()) {
    ADD_FAILURE() << box->objectName().toStdString() << " cannot be ticked";
    return;
  }
  // Clicks only when the state differs, so toggle handlers run once per real change.
  if (box->isChecked() != on) box->click();
}

void triggerMenuItem(QMenu* menu, const QString& nameOrText) {
  if (!menu) {
    ADD_FAILURE() << "no menu to find " << nameOrText.toStdString() << " in";
    return;
  }
  trigger(findAction(menu->actions(), nameOrText), nameOrText);
}

void triggerMenuItem(QWidget* window, const QString& nameOrText) {
  if (!window) {
    ADD_FAILURE() << "no window to find " << nameOrText.toStdString() << " in";
    return;
  }
  QList<QAction*> actions;
  // Actions of the window's menus come ahead of its other child actions. A menu action found both
  // ways appears twice, and the first match is taken.
  for (QMenu* m : window->findChildren<QMenu*>()) actions += m->actions();
  actions += window->findChildren<QAction*>();
  trigger(findAction(actions, nameOrText), nameOrText);
}

QString gridText(const DataGrid* grid, int row, const QString& field) {
  if (!grid) {
    ADD_FAILURE() << "no grid";
    return {};
  }
  if (!hasField(grid, field)) {
    ADD_FAILURE() << "grid " << grid->objectName().toStdString() << " has no field " << field.toStdString();
    return {};
  }
  if (row < 0 || row >= grid->rowCount()) {
    ADD_FAILURE() << "grid " << grid->objectName().toStdString() << " has no row " << row << " (it shows "
                  << grid->rowCount() << ")";
    return {};
  }
  return grid->text(row, field);
}

QStringList gridColumn(const DataGrid* grid, const QString& field) {
  QStringList out;
  // A missing grid yields an empty list without a failure, unlike gridText.
  if (!grid) return out;
  if (!hasField(grid, field)) {
    ADD_FAILURE() << "grid " << grid->objectName().toStdString() << " has no field " << field.toStdString();
    return out;
  }
  for (int r = 0; r < grid->rowCount(); ++r) out << grid->text(r, field);
  return out;
}

int findRow(const DataGrid* grid, const QString& field, const QString& text) {
  // -1 when no row shows the text, or when the field is missing (which also records a failure).
  return static_cast<int>(gridColumn(grid, field).indexOf(text));
}

void settle() {
  // Three passes of up to 20 ms each, so events posted by the handlers of earlier events are
  // delivered too.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace yl::test
