// Every member window that reads a member (or a type) when it is shown or when a card is
// entered, with the read failing because another program holds the file: the window shows
// nothing of the member it read before, and nothing is saved from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

#include "members/chongzhifrm.h"
#include "members/guashifrm.h"
#include "members/kamimaxiugaifrm.h"
#include "members/memberhelpers.h"
#include "members/pointscardfrm.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xinkafafangfrm.h"
#include "members/xiugaihuiyuanfrm.h"
#include "members/xiugaijicihuiyuanfrm.h"
#include "members/zhaohuimimafrm.h"
#include "platform/datagrid.h"
#include "support/dbstate.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

const QString kHeld = QStringLiteral("数据库正被其他程序使用，请稍后再试！");

// What member A (read first) shows; none of it may stay once B's read failed.
const QStringList kFirstMember = {"张三", "13800000001", "花园路1号", "110101", "321.5", "77", "Pa55", "VIP"};

// One window driven by the operator: `run` reads the first member, then calls `readFails`
// around the read of the second, then tries to save.
struct Reading {
  explicit Reading(MainWindowFixture& fixture) : f(fixture) {}
  MainWindowFixture& f;
  std::optional<OtherProgramLock> lock = {};
  QStringList before = {};  // the file as it was once the first member was read
  size_t callsBefore = 0;   // the dialogs shown until then

  // Holds the file, runs the read of the second member, lets the file go again, and checks
  // that the read said the file was held.
  void readFails(const std::function<void()>& read) {
    before = databaseState(f.shop.db());
    callsBefore = f.dialogs().calls().size();
    f.dialogs().takeMessages();
    lock.emplace(f.shop);
    read();
    lock.reset();
    const auto shown = f.dialogs().takeMessages();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, kHeld);
    EXPECT_EQ(shown[0].icon, Icon::Error);
  }
  // No text, label or list of `window` shows what the first member showed.
  void showsNothingOfTheFirst(QWidget* window) {
    QStringList shown;
    for (auto* e : window->findChildren<QLineEdit*>()) shown << e->text();
    for (auto* l : window->findChildren<QLabel*>()) shown << l->text();
    for (auto* c : window->findChildren<QComboBox*>()) shown << c->currentText();
    for (const QString& v : kFirstMember) EXPECT_FALSE(shown.contains(v)) << v.toStdString();
  }
};

void enterCard(QLineEdit* card, const QString& text) {
  setText(card, text);
  pressEnter(card);
  settle();
}

// The list's edit of `first`, closed, then of `second` while the file is held.
void editInTheList(Reading& r, const char* first, const char* second) {
  r.f.clickItem(QStringLiteral("N14"));
  auto* list = r.f.child<Txinhuiyuan>();
  ASSERT_NE(list, nullptr);
  auto choose = [&](const char* card) {
    list->DBGridEh1->setCurrentRow(findRow(list->DBGridEh1, QStringLiteral("会员卡号"), u8(card)));
  };
  auto onEdit = [&](std::function<void(MemberEditWindow&)> operate) {
    r.f.dialogs().onExec<Txiugaihuiyuan>([operate](Txiugaihuiyuan& e) { operate(e); });
    r.f.dialogs().onExec<Txiugaijicihuiyuan>([operate](Txiugaijicihuiyuan& e) { operate(e); });
  };
  onEdit([](MemberEditWindow& e) { EXPECT_EQ(e.Edit1->text(), u8("张三")); });
  choose(first);
  click(list->BitBtn1);
  bool shown = false;
  onEdit([&](MemberEditWindow& e) {
    shown = true;
    r.lock.reset();  // the operator waits until the other program is done, then saves
    r.showsNothingOfTheFirst(&e);
    click(e.BitBtn1);
  });
  choose(second);
  r.readFails([&] { click(list->BitBtn1); });
  EXPECT_TRUE(shown);
}

// The text a label or an edit shows.
QString textOf(QWidget* w) {
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  return {};
}

// A child window W opened from its menu `item`: card A entered (its member shown in the field
// `shows`), then card B while the file is held.
template <class W>
W* enterTwoCards(Reading& r, const char* item, const char* shows, const QString& shown) {
  QApplication::setActiveWindow(&r.f.main);
  r.f.clickItem(QString::fromLatin1(item));
  W* w = r.f.child<W>();
  if (!w) {
    ADD_FAILURE() << item << " did not open";
    return nullptr;
  }
  auto* card = find<QLineEdit>(w, "Edit1");
  enterCard(card, QStringLiteral("A001"));
  EXPECT_EQ(textOf(find<QWidget>(w, QString::fromLatin1(shows))), shown);
  r.readFails([&] { enterCard(card, QStringLiteral("B001")); });
  r.showsNothingOfTheFirst(w);
  return w;
}

// The points gift or redemption: card A read, card B typed while the file is held, then saved.
void givePoints(Reading& r, const char* item, bool askFirst) {
  bool shown = false;
  r.f.dialogs().onExecNamed(QString::fromLatin1(item), [&](QDialog& d) {
    shown = true;
    auto& w = static_cast<PointsCardWindow&>(d);
    QApplication::setActiveWindow(&w);
    auto* card = find<QLineEdit>(&w, "Edit1");
    enterCard(card, QStringLiteral("A001"));
    EXPECT_EQ(find<QLineEdit>(&w, "Edit2")->text(), u8("张三"));
    r.readFails([&] { enterCard(card, QStringLiteral("B001")); });
    r.showsNothingOfTheFirst(&w);
    find<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("5"));
    clickNamed(&w, "BitBtn1");
  });
  if (askFirst) r.f.dialogs().answer(true);  // 确实对单个会员赠送积分吗？
  r.f.clickItem(QString::fromLatin1(askFirst ? "N79" : "N81"));
  EXPECT_TRUE(shown);
}

}  // namespace

TEST(FailedRead, AMemberWindowWhoseReadFailedShowsNothingOfTheLastAndSavesNothing) {
  struct Case {
    const char* window;
    std::function<void(Reading&)> run;
  };
  const std::vector<Case> cases = {
      {"stored-value edit 修改储值会员信息", [](Reading& r) { editInTheList(r, "A001", "B001"); }},
      {"count-card edit 修改计次会员信息", [](Reading& r) { editInTheList(r, "CA01", "CB01"); }},
      {"recharge 会员充值/充次",
       [](Reading& r) {
         r.f.dialogs().onExec<Tchongzhi>([&](Tchongzhi& w) {
           QApplication::setActiveWindow(&w);
           auto* card = find<QLineEdit>(&w, "Edit2");
           enterCard(card, QStringLiteral("A001"));
           r.readFails([&] { enterCard(card, QStringLiteral("B001")); });
           r.showsNothingOfTheFirst(&w);
           auto* amount = find<QLineEdit>(&w, "Edit4");
           setText(amount, QStringLiteral("10"));
           pressEnter(amount);
           find<QComboBox>(&w, "ComboBox3")->setEditText(QStringLiteral("9"));
           clickNamed(&w, "BitBtn4");
         });
         r.f.clickItem(QStringLiteral("N15"));
       }},
      {"card issue 新增会员: the type's discounts",
       [](Reading& r) {
         r.f.clickItem(QStringLiteral("N30"));
         auto& w = r.f.app().form<Txinkafafang>();
         QApplication::setActiveWindow(&w);
         auto* types = find<QComboBox>(&w, "ComboBox2");
         chooseItem(types, QStringLiteral("VIP"));
         EXPECT_EQ(find<QLineEdit>(&w, "Edit11")->text(), "7");
         r.readFails([&] { chooseItem(types, QStringLiteral("普通会员")); });
         EXPECT_EQ(find<QLineEdit>(&w, "Edit11")->text(), "");
         EXPECT_EQ(find<QLineEdit>(&w, "Edit13")->text(), "");
         find<QLineEdit>(&w, "Edit6")->setText(QStringLiteral("N001"));
         find<QLineEdit>(&w, "Edit4")->setText(QStringLiteral("100"));
         find<QLineEdit>(&w, "Edit5")->setText(QStringLiteral("100"));
         clickNamed(&w, "BitBtn1");
       }},
      {"loss and replacement 会员卡挂失/换卡",
       [](Reading& r) {
         QApplication::setActiveWindow(&r.f.main);
         r.f.clickItem(QStringLiteral("N10"));
         auto* w = r.f.child<Tguashi>();
         ASSERT_NE(w, nullptr);
         setText(w->Edit1, QStringLiteral("A001"));
         setText(w->Edit2, QStringLiteral("Pa55"));
         pressEnter(w->Edit2);
         EXPECT_TRUE(w->BitBtn1->isEnabled());
         setText(w->Edit1, QStringLiteral("B001"));
         setText(w->Edit2, QStringLiteral("Pb66"));
         r.readFails([&] { pressEnter(w->Edit2); });
         r.showsNothingOfTheFirst(w);
         EXPECT_FALSE(w->BitBtn1->isEnabled());
         EXPECT_FALSE(w->Edit3->isEnabled());
       }},
      {"card password change 会员卡密码修改",
       [](Reading& r) {
         if (auto* w = enterTwoCards<Tkamimaxiugai>(r, "N32", "Label7", u8("张三"))) {
           EXPECT_FALSE(find<QPushButton>(w, "BitBtn1")->isEnabled());
         }
       }},
      {"forgotten password 找回会员密码",
       [](Reading& r) { enterTwoCards<Tzhaohuimima>(r, "N31", "Edit2", QStringLiteral("Pa55")); }},
      {"points gift 单个会员赠送积分", [](Reading& r) { givePoints(r, "Tdangejifen", true); }},
      {"points redemption 积分兑换", [](Reading& r) { givePoints(r, "Tduihuan", false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    MainWindowFixture f;
    Seed seed{f.shop.db()};
    seed.memberType({"VIP", 7, 7});
    for (const bool count : {false, true}) {
      seed.member({.card = count ? "CA01" : "A001",
                   .name = "张三",
                   .phone = "13800000001",
                   .balance = 321.5,
                   .points = 77,
                   .type = count ? "" : "VIP",
                   .countCard = count,
                   .password = "Pa55",
                   .address = "花园路1号",
                   .idCard = "110101",
                   .journals = false});
      seed.member({.card = count ? "CB01" : "B001",
                   .name = "李四",
                   .phone = "13800000002",
                   .balance = 20,
                   .points = 3,
                   .countCard = count,
                   .password = "Pb66",
                   .address = "河西路2号",
                   .idCard = "220202",
                   .journals = false});
    }
    Reading r{f};
    c.run(r);
    EXPECT_FALSE(r.before.isEmpty()) << "the second read was never made";
    EXPECT_EQ(databaseState(f.shop.db()), r.before);
    const auto& calls = f.dialogs().calls();
    for (size_t i = r.callsBefore; i < calls.size(); ++i)
      EXPECT_TRUE(calls[i].kind != "autoclose" && calls[i].icon != Icon::Information &&
                  calls[i].kind != "yesNo")
          << "a save was reported: " << calls[i].text.toStdString();
  }
}
