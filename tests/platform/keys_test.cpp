// Enter navigation and the number filters of the data-entry windows.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

QString typed(QLineEdit& e, const QString& keys) {
  e.clear();
  for (QChar c : keys) QTest::keyClick(&e, c.toLatin1());
  return e.text();
}

}  // namespace

TEST(Keys, DecimalFilterAndItsVariants) {
  QLineEdit e;
  DecimalKeyFilter::install(&e);
  EXPECT_EQ(typed(e, QStringLiteral("a1.2-b3.")), QStringLiteral("1.23."));  // a second "." is the saver's
  QLineEdit m;
  DecimalKeyFilter::install(&m, DecimalKeyFilter::DecimalWithMinus);
  EXPECT_EQ(typed(m, QStringLiteral("-1x.5-")), QStringLiteral("-1.5-"));
  QLineEdit d;
  DecimalKeyFilter::install(&d, DecimalKeyFilter::DigitsOnly);
  EXPECT_EQ(typed(d, QStringLiteral("1.2-3 ")), QStringLiteral("123"));
  // Control characters pass: backspace still edits.
  QTest::keyClick(&d, Qt::Key_Backspace);
  EXPECT_EQ(d.text(), QStringLiteral("12"));
  // Text from an input method is filtered too.
  setText(&e, QStringLiteral("１2元.5"));
  EXPECT_EQ(e.text(), QStringLiteral("2.5"));
  DecimalKeyFilter f;
  EXPECT_TRUE(f.accepts(QChar(255)));
  EXPECT_TRUE(f.accepts(QChar(13)));
}

TEST(Keys, SignedFilterKeepsOnlyBackspaceSignPointAndDigits) {
  QLineEdit e;
  SignedDecimalKeyFilter::install(&e);
  EXPECT_EQ(typed(e, QStringLiteral("-12a.5+")), QStringLiteral("-12.5"));
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), QStringLiteral("-12."));
  EXPECT_FALSE(SignedDecimalKeyFilter::accepts(QChar(13)));
  EXPECT_FALSE(SignedDecimalKeyFilter::accepts(QChar(9)));
  EXPECT_TRUE(SignedDecimalKeyFilter::accepts(QChar(8)));
}

TEST(Keys, KeysThatTypeNoCharacterPassBothFilters) {
  for (const bool signedFilter : {false, true}) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* amount = new QLineEdit(&w);
    auto* next = new QLineEdit(&w);
    layout->addWidget(amount);
    layout->addWidget(next);
    // The Enter chain is set up first, so the number filter sees every key before it.
    enterMovesTo(amount, next);
    if (signedFilter)
      SignedDecimalKeyFilter::install(amount);
    else
      DecimalKeyFilter::install(amount);
    w.show();
    QApplication::setActiveWindow(&w);
    amount->setText(QStringLiteral("123"));
    amount->setFocus();
    amount->setCursorPosition(0);
    // Delete as the keyboard gives it, with the DEL character as its text.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(amount, &del);
    EXPECT_EQ(amount->text(), QStringLiteral("23")) << signedFilter;
    QTest::keyClick(amount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), next) << signedFilter;
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << signedFilter;
  }
}

TEST(Keys, EnterMovesAlongTheChainAndPressesTheLastButton) {
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* a = new QLineEdit(&w);
  auto* b = new QLineEdit(&w);
  auto* c = new QLineEdit(&w);
  auto* save = new QPushButton(QStringLiteral("保存"), &w);
  for (QWidget* x : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                     static_cast<QWidget*>(save)})
    layout->addWidget(x);
  int pressed = 0;
  QObject::connect(save, &QPushButton::clicked, [&] { ++pressed; });
  enterChain({a, b, c});
  enterPresses(c, save);
  w.show();
  QApplication::setActiveWindow(&w);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), b);
  QTest::keyClick(b, Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget(), c);
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
  save->setEnabled(false);
  QTest::keyClick(c, Qt::Key_Return);
  EXPECT_EQ(pressed, 1);
}

TEST(Keys, EnterOnAFocusedButtonPressesItOnce) {
  // As in a window of the program: a plain button, and a dialog's button that Qt itself
  // would press on Enter.
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* plain = new QPushButton(QStringLiteral("保存"), &w);
  auto* disabled = new QPushButton(QStringLiteral("退出"), &w);
  layout->addWidget(plain);
  layout->addWidget(disabled);
  int pressed = 0, pressedDisabled = 0;
  QObject::connect(plain, &QPushButton::clicked, [&] { ++pressed; });
  QObject::connect(disabled, &QPushButton::clicked, [&] { ++pressedDisabled; });
  w.show();
  QApplication::setActiveWindow(&w);
  plain->setFocus();
  QTest::keyClick(plain, Qt::Key_Return);
  QTest::keyClick(plain, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(pressed, 2);
  disabled->setFocus();
  disabled->setEnabled(false);
  QTest::keyClick(disabled, Qt::Key_Return);
  EXPECT_EQ(pressedDisabled, 0);

  QDialog d;
  auto* ok = new QPushButton(QStringLiteral("确定"), &d);
  ok->setAutoDefault(true);
  int okPressed = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++okPressed; });
  d.show();
  QApplication::setActiveWindow(&d);
  ok->setFocus();
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(okPressed, 1);
}

// A dialog of the program: Enter in a box that takes no Enter presses no button, however Qt
// would pick a default one, and Esc closes nothing. Qt's own boxes and a dialog that keeps the
// standard keys still answer Enter and Esc.
TEST(Keys, DialogsOfTheProgramTakeNoEnterOrEscOfTheirOwn) {
  QDialog d;
  auto* layout = new QVBoxLayout(&d);
  auto* edit = new QLineEdit(&d);
  auto* save = new QPushButton(QStringLiteral("保存"), &d);
  auto* chosen = new QPushButton(QStringLiteral("确定"), &d);
  layout->addWidget(edit);
  layout->addWidget(save);
  layout->addWidget(chosen);
  chosen->setDefault(true);
  int pressed = 0;
  for (QPushButton* b : {save, chosen}) QObject::connect(b, &QPushButton::clicked, [&] { ++pressed; });
  d.show();
  QApplication::setActiveWindow(&d);
  edit->setFocus();
  setText(edit, QStringLiteral("typed"));
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(edit, key);
    QTest::keyClick(&d, key);
  }
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(edit->text(), QStringLiteral("typed"));

  // A dialog that keeps the standard keys, as the grid's find box does.
  QDialog standard;
  keepStandardKeys(&standard);
  auto* find = new QPushButton(QStringLiteral("查找"), &standard);
  find->setDefault(true);
  int found = 0;
  QObject::connect(find, &QPushButton::clicked, [&] { ++found; });
  standard.show();
  QApplication::setActiveWindow(&standard);
  QTest::keyClick(&standard, Qt::Key_Return);
  EXPECT_EQ(found, 1);
  QTest::keyClick(&standard, Qt::Key_Escape);
  EXPECT_FALSE(standard.isVisible());

  // Qt's message box: Enter answers with its default button, Esc cancels.
  for (const auto& [key, answer] :
       {std::pair{Qt::Key_Return, QMessageBox::Ok}, std::pair{Qt::Key_Escape, QMessageBox::Cancel}}) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示"), QStringLiteral("继续吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    QTimer::singleShot(0, &box, [&box, key = key] { QTest::keyClick(&box, key); });
    EXPECT_EQ(box.exec(), answer);
  }
}

// A field of the chain that cannot take the focus now (disabled, hidden) is passed over; the
// edit of an editable combo box moves on as the box does.
TEST(Keys, EnterPassesOverAFieldThatCannotTakeTheFocus) {
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* a = new QLineEdit(&w);
  auto* combo = new QComboBox(&w);
  combo->setEditable(true);
  auto* disabled = new QLineEdit(&w);
  auto* hidden = new QLineEdit(&w);
  auto* last = new QLineEdit(&w);
  for (QWidget* x : std::initializer_list<QWidget*>{a, combo, disabled, hidden, last}) layout->addWidget(x);
  enterChain({a, combo, disabled, hidden, last});
  w.show();
  disabled->setEnabled(false);
  hidden->hide();
  QApplication::setActiveWindow(&w);
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), combo);
  QTest::keyClick(combo, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), last);
  disabled->setEnabled(true);
  combo->setFocus();
  QTest::keyClick(combo->lineEdit(), Qt::Key_Return);  // as the box hands its keys to its edit
  EXPECT_EQ(QApplication::focusWidget(), disabled);
}
