// Commission statistics: technician and assistant totals over the month, the lines behind
// them, and the administrator's overwrite of one line's commission.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QMenu>
#include <QPushButton>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "reports/tichengtongjifrm.h"
#include "support/drivers.h"
#include "support/hostilenumbers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Passes `operate` to whileShown together with a call that execs the form, so every check runs
// against the form while it is shown.
void withCommissions(Shop& shop, std::function<void(Ttichengtongji&)> operate) {
  shop.dialogs().whileShown<Ttichengtongji>(
      [&] { shop.app().dialogs().exec(shop.app().form<Ttichengtongji>()); }, operate);
}

// One 剪发 line priced 30; by default the assistant has an empty name and 0 commission, and such
// lines are totalled as one empty-named assistant.
seed::LineOpts line(const char* technician, double commission, const char* assistant = "",
                    double assistCommission = 0) {
  seed::LineOpts l;
  l.item = u8("剪发");
  l.price = 30;
  l.technician = u8(technician);
  l.techCommission = commission;
  l.assistant = u8(assistant);
  l.assistantCommission = assistCommission;
  return l;
}

// Lines of technician A on the 3rd and 31st (5 and 7), a cancelled line of A (9), a line of
// B with assistant 小李 on the 12th, and a line of A in the next month.
void arrange(Shop& shop) {
  seed::Seed seed{shop.db()};
  seed.priceItem({.name = u8("剪发"), .price = 30});
  seed.order({.lines = {line("A", 5)}, .date = QDate(2026, 12, 3)});
  seed.order({.lines = {line("A", 7)}, .date = QDate(2026, 12, 31)});
  // The cancelled 9 must drop out of every total, so A's 12 is 5 + 7 and not 21.
  auto cancelled = line("A", 9);
  cancelled.cancelled = true;
  seed.order({.lines = {cancelled}, .date = QDate(2026, 12, 5)});
  seed.order({.lines = {line("B", 4, "小李", 2.5)}, .date = QDate(2026, 12, 12)});
  // Lies after the default period's end of 2026-12-31, so A's 100 appears only once the dates
  // move.
  seed.order({.lines = {line("A", 100)}, .date = QDate(2027, 1, 1)});
}

}  // namespace

TEST(Commissions, TheMonthsLiveLinesAreTotalledPerTechnicianAndAssistant) {
  Shop shop;
  arrange(shop);
  withCommissions(shop, [&](Ttichengtongji& w) {
    EXPECT_EQ(w.windowTitle(), u8("技师、助理提成统计"));
    // The form opens on the whole month of the seeded lines, and the 31st's line is counted, so
    // the end date is included.
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(2026, 12, 1));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(2026, 12, 31));
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("技师")), QStringList({"A", "B"}));
    // A: 5 + 7 = 12, B: 4, footer 12 + 4 = 16; the cancelled 9 and next month's 100 are left out.
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"12", "4"}));
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总提成")), "16");
    // Lines without an assistant form one group with an empty name.
    EXPECT_EQ(gridColumn(w.DBGridEh2, u8("助理")), QStringList({"", u8("小李")}));
    EXPECT_EQ(gridColumn(w.DBGridEh2, u8("总提成")), QStringList({"0", "2.5"}));
    // The line grid lists the three live lines by date; its footer puts a label under the date
    // column and the count 3 under 服装类型.
    EXPECT_EQ(gridColumn(w.DBGridEh3, u8("收衣日期")),
              QStringList({"2026-12-03", "2026-12-12", "2026-12-31"}));
    EXPECT_EQ(w.DBGridEh3->footerText(u8("收衣日期")), u8("合计条数"));
    EXPECT_EQ(w.DBGridEh3->footerText(u8("服装类型")), "3");
    EXPECT_EQ(w.DBGridEh3->footerText(u8("技师提成")), "16");
    EXPECT_EQ(w.DBGridEh3->title(u8("总价格")), u8("总金额"));
    // Both ends set to one day show only that day's line, 100, so a one-day period includes both
    // its ends.
    setDate(w.DateTimePicker1, QDate(2027, 1, 1));
    setDate(w.DateTimePicker2, QDate(2027, 1, 1));
    click(w.BitBtn1);
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"100"}));
    // A month without lines leaves the grid empty and the footer total at 0 rather than blank.
    setDate(w.DateTimePicker1, QDate(2020, 1, 1));
    setDate(w.DateTimePicker2, QDate(2020, 1, 31));
    click(w.BitBtn1);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
    EXPECT_EQ(w.DBGridEh1->footerText(u8("总提成")), "0");
  });
}

// A name typed "Bob" on one line and "bob" on another is one technician (and one assistant),
// as the staff file and every filter compare names.
TEST(Commissions, NamesThatDifferOnlyInLetterCaseAreOnePerson) {
  Shop shop;
  seed::Seed seed{shop.db()};
  seed.priceItem({.name = u8("剪发"), .price = 30});
  seed.order({.lines = {line("Bob", 5, "Ann", 1)}, .date = QDate(2026, 12, 3)});
  seed.order({.lines = {line("bob", 7, "ANN", 2)}, .date = QDate(2026, 12, 4)});
  withCommissions(shop, [&](Ttichengtongji& w) {
    // Bob's 5 + bob's 7 = 12 in one row, and Ann's 1 + ANN's 2 = 3 in one assistant row.
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"12"}));
    EXPECT_EQ(w.DBGridEh2->rowCount(), 1);
    EXPECT_EQ(gridColumn(w.DBGridEh2, u8("总提成")), QStringList({"3"}));
  });
}

TEST(Commissions, TheAdministratorOverwritesThePickedLineAndTextIsRefused) {
  Shop shop;
  // Strict mode on the dialog driver; each error message provoked below is announced first with
  // expectError.
  shop.dialogs().setStrict(true);
  arrange(shop);
  withCommissions(shop, [&](Ttichengtongji& w) {
    // The row is found by its date, so the change hits the 3rd's line with commission 5.
    const int row = findRow(w.DBGridEh3, u8("收衣日期"), "2026-12-03");
    w.DBGridEh3->setCurrentRow(row);
    // The blanks around 8 are accepted, so the answer is trimmed before it is read as a number.
    shop.dialogs().answerText(u8(" 8 "));
    triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"15", "4"}));  // 12 + 3 at once
    // After the grids refresh, the current row is still the edited line.
    EXPECT_EQ(gridText(w.DBGridEh3, w.DBGridEh3->currentRow(), u8("技师提成")), "8");
    const DialogCall* asked = shop.dialogs().last();
    EXPECT_EQ(asked->kind, "input");
    EXPECT_EQ(asked->title, u8("请输入"));
    EXPECT_EQ(asked->text, u8("请输入新技师提成          "));

    // Non-numeric text is refused with this message and stores nothing; the empty answer and the
    // dismissed dialog (nullopt) that follow raise no message.
    shop.dialogs().expectError(u8("“abc”不是有效的数字！"));
    shop.dialogs().answerText(u8("abc"));
    triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
    shop.dialogs().answerText(u8(""));  // an empty answer changes nothing
    triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
    shop.dialogs().answerText(std::nullopt);
    triggerMenuItem(w.PopupMenu3, u8("修改助理提成"));
    // The 12th's line is B's; its assistant commission goes from 2.5 to 3.5, and 小李's total
    // follows.
    w.DBGridEh3->setCurrentRow(findRow(w.DBGridEh3, u8("收衣日期"), "2026-12-12"));
    shop.dialogs().answerText(u8("3.5"));
    triggerMenuItem(w.PopupMenu3, u8("修改助理提成"));
    EXPECT_EQ(gridColumn(w.DBGridEh2, u8("总提成")), QStringList({"0", "3.5"}));
  });
  // Five answers were queued for five menu triggers, and every one was used.
  EXPECT_EQ(shop.dialogs().pendingAnswers(), 0u);
  // By rid: the 3rd's line now holds 8, the 31st's still 7, and the fourth seeded line, B's, holds
  // assistant commission 3.5.
  const auto stored = rows(shop.db(), QStringLiteral("select 技师提成, 助理提成 from 收衣明细 order by rid"));
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_DOUBLE_EQ(stored[0].value(0).toDouble(), 8);
  EXPECT_DOUBLE_EQ(stored[1].value(0).toDouble(), 7);
  EXPECT_DOUBLE_EQ(stored[3].value(1).toDouble(), 3.5);
}

// "1e307" was stored as infinity and listed as 0.
TEST(Commissions, AnOverwriteBeyondTheBoundIsRefusedAndAnAmountIsTakenToTheFen) {
  Shop shop;
  shop.dialogs().setStrict(true);
  arrange(shop);
  // Every hostile number and 1e307 must be refused with the same message, which is checked after
  // each try.
  std::vector<HostileNumber> answers = hostileNumbers();
  answers.push_back({"1e307", u8("1e307")});
  withCommissions(shop, [&](Ttichengtongji& w) {
    w.DBGridEh3->setCurrentRow(findRow(w.DBGridEh3, u8("收衣日期"), "2026-12-03"));
    for (const HostileNumber& n : answers) {
      const QString message = u8("“") + n.text + u8("”不是有效的数字！");
      shop.dialogs().expectError(message);
      shop.dialogs().answerText(n.text);
      triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
      EXPECT_EQ(shop.dialogs().messages().back().text, message) << n.what;
    }
    // No refused answer changed anything; the totals are still 12 and 4.
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"12", "4"}));
    // 8.125 is stored as 8.13 and the stored figure is announced, so A's total becomes 8.13 + 7 =
    // 15.13.
    shop.dialogs().answerText(u8("8.125"));
    triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
    EXPECT_EQ(shop.dialogs().messages().back().text, u8("提成只能精确到分，已保存为：8.13元！"))
        << "the figure stored is said";
    EXPECT_EQ(gridText(w.DBGridEh3, w.DBGridEh3->currentRow(), u8("技师提成")), "8.13");
    EXPECT_EQ(gridColumn(w.DBGridEh1, u8("总提成")), QStringList({"15.13", "4"}));
  });
  EXPECT_EQ(shop.dialogs().pendingAnswers(), 0u);
  // The first stored line is the 3rd's, which now holds exactly 8.13.
  EXPECT_EQ(value(shop.db(), u8("select 技师提成 from 收衣明细 order by rid limit 1")).toDouble(), 8.13);
}

TEST(Commissions, OnlyTheAdministratorMayOverwrite) {
  // A shop opened as user 0002; the refusal below shows this user may not overwrite.
  Shop shop(u8("0002"));
  shop.dialogs().setStrict(true);
  arrange(shop);
  withCommissions(shop, [&](Ttichengtongji& w) {
    const QString refusal = u8("只有系统管理员有修改提成权限！请用系统管理员身份登陆后进行修改提成操作！");
    shop.dialogs().expectError(refusal);
    // No answer is queued, because the refusal comes before any new value is asked for.
    w.DBGridEh3->setCurrentRow(0);
    triggerMenuItem(w.PopupMenu3, u8("修改技师提成"));
    expectMessages(shop.dialogs(), {refusal});
  });
  // 5 + 7 + 9 + 4 + 100 = 125, so no stored commission changed.
  EXPECT_DOUBLE_EQ(value(shop.db(), QStringLiteral("select sum(技师提成) from 收衣明细")).toDouble(), 125);
}
