// Report-side writes while the data changed under the open window: the row the window shows
// was deleted by another copy of the program, or another program holds the shop database. Each write is
// refused in the window's own box, writes nothing, and the window keeps what was typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "reports/dailycash.h"
#include "reports/guashilishifrm.h"
#include "reports/jishizhulifrm.h"
#include "reports/tichengtongjifrm.h"
#include "reports/xinjishifrm.h"
#include "reports/yewuyuanfrm.h"
#include "reports/zhichubaobiaofrm.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"
#include "support/shop.h"
#include "support/stalewrite.h"

using namespace yl;
using namespace yl::test;

namespace {

// One stale-write scenario: how the data changes (meanwhile), the SQL the change runs, the refusal
// text expected and the UI steps that reach the write.
struct Case {
  const char* what;
  Meanwhile meanwhile;
  const char* deleteSql;
  const char* refusal;  // empty: the database's own text
  // Runs in the main window fixture: opens the window, types, calls `strike`, presses the
  // button and checks that what was typed is still there.
  std::function<void(MainWindowFixture&, const std::function<void()>& strike)> operate;
};

// Seeds one row for each write under test: the 挂失记录 row left by replacing V001 with V009, a 收衣明细
// line of technician A with commission 5, a daily entry of -50, the technician 阿明, the assistant
// 小红 and the salesperson 小王.
void arrange(Shop& shop) {
  seed::Seed s(shop.db());
  s.member({.card = "V001"});
  s.replaceCard({.oldCard = "V001", .newCard = "V009"});
  seed::LineOpts l;
  l.item = u8("剪发");
  l.price = 30;
  l.technician = u8("A");
  l.techCommission = 5;
  s.order({.lines = {l}, .date = QDate(2026, 12, 3)});
  bookDailyEntry(shop.db(), {-50, u8("张三"), u8("店长"), u8("房租")},
                 QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("0001"));
  s.technician({.name = u8("阿明")});
  s.assistant({.name = u8("小红")});
  s.salesperson(u8("小王"));
}

// Opens the loss-record list from N27, selects its single row, lets the change happen, then
// deletes; the refusal must come as a message, not an exception.
void lossRecordDelete(MainWindowFixture& f, const std::function<void()>& strike) {
  ASSERT_TRUE(f.clickItem("N27"));
  auto* w = f.child<Tguashilishi>();
  w->grid()->setCurrentRow(0);
  strike();
  // Three OK answers cover any confirmations the delete asks before it reaches the stale row.
  f.dialogs().answer(true).answer(true).answer(true);
  EXPECT_NO_THROW(clickNamed(w, "BitBtn3"));
}

void dailyEntryDelete(MainWindowFixture& f, const std::function<void()>& strike) {
  // The handler is registered before N53 is clicked, because Tzhichubaobiao is reached through
  // exec.
  f.dialogs().onExec<Tzhichubaobiao>([&](Tzhichubaobiao& w) {
    w.grid()->setCurrentRow(0);
    strike();
    f.dialogs().answer(true).answer(true).answer(true);
    EXPECT_NO_THROW(clickNamed(&w, "BitBtn6"));
  });
  ASSERT_TRUE(f.clickItem("N53"));
}

// The technician (or assistant) list: the first person deleted.
std::function<void(MainWindowFixture&, const std::function<void()>&)> staffDelete(bool assistant) {
  // assistant is captured by value because the returned function runs after staffDelete has
  // returned.
  return [assistant](MainWindowFixture& f, const std::function<void()>& strike) {
    inDialog<Tjishizhuli>(f.shop, f.app().form<Tjishizhuli>(), [&](Tjishizhuli& w) {
      (assistant ? w.DBGridEh2 : w.DBGridEh1)->setCurrentRow(0);
      strike();
      f.dialogs().answer(true);
      EXPECT_NO_THROW(clickNamed(&w, assistant ? "BitBtn4" : "BitBtn2"));
      // reject closes the list once the delete has been tried, so its exec ends.
      w.reject();
    });
  };
}

// Deletes the first row of the salesperson list after the change; reject then closes the list.
void salespersonDelete(MainWindowFixture& f, const std::function<void()>& strike) {
  f.shop.dialogs().whileShown<Tyewuyuan>([&] { openSalespersons(f.app()); },
                                         [&](Tyewuyuan& w) {
                                           w.DBGridEh1->setCurrentRow(0);
                                           strike();
                                           f.dialogs().answer(true);
                                           EXPECT_NO_THROW(click(w.BitBtn2));
                                           w.reject();
                                         });
}

// Selects the first line of DBGridEh3, lets the change happen, and answers the text prompt with 8
// as the new technician commission.
void overwriteCommission(MainWindowFixture& f, const std::function<void()>& strike) {
  Shop& shop = f.shop;
  inDialog<Ttichengtongji>(shop, shop.app().form<Ttichengtongji>(), [&](Ttichengtongji& w) {
    w.DBGridEh3->setCurrentRow(0);
    strike();
    shop.dialogs().answerText(u8("8"));
    EXPECT_NO_THROW(triggerMenuItem(w.PopupMenu3, u8("修改技师提成")));
  });
}

}  // namespace

TEST(StaleReportWrites, RefusedWithNothingWrittenAndTheInputKept) {
  const std::vector<Case> cases = {
      {"loss record delete, record deleted", Meanwhile::RowDeleted, "delete from 挂失记录",
       "这条挂失/换卡记录已经不存在！", lossRecordDelete},
      // A key without AUTOINCREMENT goes to the next row added: the list still shows the old
      // row under it, and the delete must not take the new one.
      {"loss record delete, key taken by another record", Meanwhile::RowReplaced,
       "delete from 挂失记录; insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 日期) "
       "values ('V002', 'V003', '乙', '2026-12-05')",
       "这条挂失/换卡记录已经不存在！", lossRecordDelete},
      {"daily entry delete, entry deleted", Meanwhile::RowDeleted, "delete from 日常支出记录",
       "这条收入/支出记录已经不存在！", dailyEntryDelete},
      {"daily entry delete, key taken by another entry", Meanwhile::RowReplaced,
       "delete from 日常支出记录; insert into 日常支出记录 (支出金额, 提款人, 支出说明, 日期, 时间) "
       "values (-80, '李四', '水电', '2026-12-02', '10:00:00')",
       "这条收入/支出记录已经不存在！", dailyEntryDelete},
      {"technician delete, the row now holds another person", Meanwhile::RowReplaced,
       "update 技师助理 set 姓名 = '阿强' where 姓名 = '阿明'", "这条技师记录已经不存在！",
       staffDelete(false)},
      {"assistant delete, key taken by another person", Meanwhile::RowReplaced,
       "delete from 技师助理 where 类别 = '助理'; insert into 技师助理 (姓名, 类别) values ('小兰', '助理')",
       "这条助理记录已经不存在！", staffDelete(true)},
      {"salesperson delete, key taken by another person", Meanwhile::RowReplaced,
       "delete from 业务员; insert into 业务员 (业务员) values ('小李')", "这条业务员记录已经不存在！",
       salespersonDelete},
      {"commission overwrite, line deleted", Meanwhile::RowDeleted, "delete from 收衣明细",
       "这条营业记录已经不存在，提成没有修改！", overwriteCommission},
      {"commission overwrite", Meanwhile::DatabaseHeld, "", "", overwriteCommission},
      {"new technician", Meanwhile::DatabaseHeld, "", "",
       [](MainWindowFixture& f, const std::function<void()>& strike) {
         // Same form instance the app hands out; after the refused save the typed name must still
         // be in the box.
         inDialog<Txinjishi>(f.shop, f.app().form<Txinjishi>(), [&](Txinjishi& d) {
           setText(d.Edit1, u8("阿强"));
           strike();
           EXPECT_NO_THROW(click(d.BitBtn1));
           EXPECT_EQ(d.Edit1->text(), u8("阿强"));
           d.reject();
         });
       }},
      {"new salesperson", Meanwhile::DatabaseHeld, "", "",
       [](MainWindowFixture& f, const std::function<void()>& strike) {
         // A Txinyewu built on the stack is passed to inDialog; reject ends it before it goes out
         // of scope.
         Txinyewu d(f.app());
         inDialog<Txinyewu>(f.shop, d, [&](Txinyewu& w) {
           setText(w.Edit1, u8("小王"));
           strike();
           EXPECT_NO_THROW(click(w.BitBtn1));
           EXPECT_EQ(w.Edit1->text(), u8("小王"));
           w.reject();
         });
       }},
  };
  // Each case gets a fresh fixture and fresh seed, so earlier changes and held databases do not
  // carry over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    arrange(f.shop);
    // expectStaleWriteRefused receives the case's change and expected refusal; operate supplies
    // the steps and calls strike where the change must land.
    expectStaleWriteRefused(f.shop, c.meanwhile, c.deleteSql, c.refusal,
                            [&](const std::function<void()>& strike) { c.operate(f, strike); });
  }
}
