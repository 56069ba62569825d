#include "support/drivers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace yl::test {

QWidget* findControl(QWidget* root, const QString& name) {
  if (!root) {
    ADD_FAILURE() << "no window to find " << name.toStdString() << " in";
    return nullptr;
  }
  if (root->objectName() == name) return root;
  QWidget* w = root->findChild<QWidget*>(name);
  if (!w) ADD_FAILURE() << "no control named " << name.toStdString() << " in "
                        << root->objectName().toStdString();
  return w;
}

namespace {

QWidget* inputTarget(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) return combo->lineEdit();
  return w;
}

}  // namespace

void typeText(QWidget* w, const QString& text) {
  if (!w) return;
  QWidget* target = inputTarget(w);
  target->setFocus(Qt::OtherFocusReason);
  for (const QChar ch : text) {
    if (ch.unicode() < 128 && ch.unicode() >= 32) {
      QTest::keyClick(target, ch.toLatin1());
    } else {
      // Non-ASCII text arrives through the input method, as from a Chinese IME.
      QInputMethodEvent ev;
      ev.setCommitString(QString(ch));
      QApplication::sendEvent(target, &ev);
    }
  }
}

void setText(QWidget* w, const QString& text) {
  if (!w) return;
  QWidget* target = inputTarget(w);
  if (auto* e = qobject_cast<QLineEdit*>(target)) {
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    if (!e->selectedText().isEmpty() || !e->text().isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) {
    p->clear();
  } else if (auto* t = qobject_cast<QTextEdit*>(target)) {
    t->clear();
  }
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
  QTest::keyClick(inputTarget(w), static_cast<Qt::Key>(key), mods);
}

void click(QWidget* w) {
  if (!w) return;
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->click();
    return;
  }
  QTest::mouseClick(w, Qt::LeftButton);
}

void clickNamed(QWidget* root, const QString& name) { click(findControl(root, name)); }

QString cell(QAbstractItemView* view, int row, int column) {
  if (!view || !view->model()) return {};
  return view->model()->data(view->model()->index(row, column), Qt::DisplayRole).toString();
}

int rowCount(QAbstractItemView* view) { return view && view->model() ? view->model()->rowCount() : 0; }

void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace yl::test
