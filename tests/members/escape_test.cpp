// Esc in a member window with a field still being typed in: the window stays with what was
// typed, and nothing is checked, said or written; closing it afterwards says nothing either.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "memberfixtures.h"
#include "members/chongzhifrm.h"
#include "members/pointscardfrm.h"
#include "members/xinkafafangfrm.h"
#include "members/xinleibiefrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;

namespace {

// Types `text` into the window's field `edit` and presses Esc there.
void typeAndEscape(QDialog& w, const char* edit, const QString& text) {
  QApplication::setActiveWindow(&w);
  auto* field = find<QLineEdit>(&w, QString::fromLatin1(edit));
  field->setFocus(Qt::OtherFocusReason);
  typeText(field, text);
  pressKey(field, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(field->text(), text);
  EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace

TEST(Escape, KeepsAHalfCheckedFieldAndSaysNothing) {
  struct Case {
    const char* what;
    const char* item;   // menu item; empty: the new member type, opened as the type list opens it
    const char* field;  // the field checked when the focus leaves it
    QString text;       // what would be refused there
  };
  const std::vector<Case> cases = {
      {"new member type: a name already taken", "", "Edit1", "金卡"},
      {"card issue: a card already issued", "N30", "Edit6", "c1"},
      {"recharge: an unknown card", "N15", "Edit2", "X9"},
      {"points gift: an unknown card", "N79", "Edit1", "X9"},
      {"points redemption: an unknown card", "N81", "Edit1", "X9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    addMember(f.shop, {.card = "C1", .name = "王五", .points = 12});
    exec(f.shop.db(),
         QStringLiteral("insert or ignore into 会员类型 (会员类型, 折扣, 商品折扣) values ('金卡', 9, 9)"));
    const int members = value(f.shop.db(), QStringLiteral("select count(*) from 会员信息")).toInt();
    const QString item = QString::fromLatin1(c.item);
    auto escape = [&](QDialog& w) { typeAndEscape(w, c.field, c.text); };
    f.dialogs().onExecNamed(QStringLiteral("Txinleibie"), escape);
    f.dialogs().onExecNamed(QStringLiteral("Tchongzhi"), escape);
    f.dialogs().onExecNamed(QStringLiteral("Tdangejifen"), escape);
    f.dialogs().onExecNamed(QStringLiteral("Tduihuan"), escape);
    if (item.isEmpty()) {
      Txinleibie dlg(f.app());
      f.dialogs().exec(dlg);
    } else if (item == QStringLiteral("N30")) {
      ASSERT_TRUE(f.clickItem(item));
      escape(f.app().form<Txinkafafang>());
    } else {
      if (item == QStringLiteral("N79")) f.dialogs().answer(true);  // 确实对单个会员赠送积分吗？
      ASSERT_TRUE(f.clickItem(item));
    }
    settle();
    for (const DialogCall& m : f.dialogs().messages()) ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(value(f.shop.db(), QStringLiteral("select count(*) from 会员信息")).toInt(), members);
  }
}
