#pragma once
// Driving windows as an operator does: find a control by its name, type (Chinese too),
// press Enter, click, read grid cells.
#include <QAbstractItemView>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <gtest/gtest.h>

namespace yl::test {

// The control named `name` below `root` (the root itself included); fails the test when
// there is none.
QWidget* findControl(QWidget* root, const QString& name);

template <class W>
W* find(QWidget* root, const QString& name) {
  QWidget* w = findControl(root, name);
  W* typed = qobject_cast<W*>(w);
  if (w && !typed) ADD_FAILURE() << "control " << name.toStdString() << " is a " << w->metaObject()->className();
  return typed;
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

// Lets queued events and zero-length timers run.
void settle();

}  // namespace yl::test
