// The receipt of an intake order: what the money and the count-card slips print on narrow and
// wide paper, the slip the printing settings choose, the copies, the reprint "补打印小票" by
// order number or serial, and the receipt printed when a save is answered "是".
#include "counter/intakereceipt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "core/sql.h"
#include "counter/mimafrm.h"
#include "counter/shoujiantishifrm.h"
#include "counter/shouyifrm.h"
#include "platform/radiogroup.h"
#include "shell/dayinfenshufrm.h"
#include "shell/printslip.h"
#include "support/drivers.h"
#include "support/seed.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The two refusals the reprint box ends in: the first when the key is neither an order number nor
// a serial of a stored order, the second when the box is cancelled or left blank.
const QString kNotFound = QStringLiteral("对不起,该单号(或流水号)不存在！");
const QString kNoKey = QStringLiteral("请输入需要补打印的小票的营业单号(或流水号)！");

// A shop named 快乐美发店 with a gold-card member V001 (discount 8, balance 200), a count card
// C001 (10 uses) and the items 剪发 (30 yuan, 1 use), 烫发 (80 yuan, 2 uses) and 修眉 (15 yuan).
struct Receipts {
  // Both orders and every slip below rest on this seed; order numbers start at 1 in each fresh
  // Receipts, so each case expects 单号：1 and 流水号：261212001.
  Receipts() {
    // The shop name and footer set here are the 快乐美发店 and 谢谢惠顾！ texts that every expected slip
    // reads.
    exec(shop.db(), "update 小票 set 店铺 = '快乐美发店', 票尾 = '谢谢惠顾！'");
    // Emptied first so only the three items seeded below can be priced.
    exec(shop.db(), "delete from 服装类型");
    s.priceItem({.name = "剪发", .price = 30, .usesPerPiece = 1});
    s.priceItem({.name = "烫发", .price = 80, .usesPerPiece = 2});
    s.priceItem({.name = "修眉", .price = 15, .usesPerPiece = 1});
    s.memberType({.name = "金卡", .discount = 8});
    s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 200, .type = "金卡"});
    s.countCard({.card = "C001", .name = "李四", .phone = "13800000002", .balance = 10});
  }

  // Three lines, the second with a remark: 140 yuan before and 112 after the discount.
  seed::Order memberOrder() {
    // Worked figures: 30 + 80 + 2 × 15 = 140 before the discount; at 8 the lines become 24, 64 and
    // 24 = 112; the card keeps 200 − 112 = 88; points 2 + 6 + 2 = 10.
    return s.order({.card = "V001",
                    .lines = {{.item = "剪发", .points = 2},
                              {.item = "烫发", .remark = "加长", .points = 6},
                              {.item = "修眉", .quantity = 2, .points = 2}}});
  }
  // Five uses: 剪发 once, 烫发 twice with a remark.
  seed::Order countOrder() {
    // Worked figures: 剪发 1 use plus 烫发 2 × 2 uses = 5 uses, leaving 10 − 5 = 5; points 1 + 4 = 5.
    return s.order({.card = "C001",
                    .lines = {{.item = "剪发", .points = 1},
                              {.item = "烫发", .quantity = 2, .remark = "右侧", .points = 4}}});
  }

  // Only the two printing settings are written; the margin defaults to "4" so most cases name just
  // the width.
  void paper(const QString& width, const QString& margin = QStringLiteral("4")) {
    shop.setting(QStringLiteral("宽度"), width);
    shop.setting(QStringLiteral("左边距"), margin);
  }

  // Shown and settled only once, so later calls return the same open window with its state.
  Tshouyi& window() {
    auto& w = shop.app().form<Tshouyi>();
    if (!w.isVisible()) {
      w.show();
      settle();
    }
    return w;
  }
  // Presses "补打印小票" and answers its question with `key` (none: the box is cancelled).
  void reprint(const std::optional<QString>& key) {
    // Queued before the click because pressing the button opens the input box at once.
    shop.dialogs().answerText(key);
    click(window().SpeedButton3);
  }
  // Empty texts are dropped so the expected strings can leave blank fields out.
  QStringList printed(size_t job = 0) {
    QStringList t = shop.printer().texts(job);
    t.removeAll(QString());
    return t;
  }

  Shop shop;
  seed::Seed s{shop.db()};
};

}  // namespace

TEST(IntakeReceipt, PrintsTheOrderOnNarrowAndWidePaper) {
  struct Case {
    const char* what;
    bool count;
    const char* width;
    const char* texts;  // every text printed, top to bottom, blanks left out, joined by "|"
  };
  const std::vector<Case> cases = {
      {"member 58 mm", false, "58",
       "欢迎光临|快乐美发店|"
       "单号：1|流水号：261212001|日期：2026-12-12|卡号：V001|姓名：张三|电话：13800000001|"
       "会员类型：金卡|预计取件：2026-12-12|"
       "服务项目|数量|折前|折后|"
       "1|剪发|1|30|24|2|烫发|1|80|64|3|修眉|2|30|24|"
       "备注：|2：加长。|"
       "已付款|经手人：0001|合计总价格：140|合计折后价：112|卡内余额：88|本单增加积分：10|卡内积分：10|"
       "顾客签字：|谢谢惠顾！"},
      {"member 120 mm", false, "120",
       "欢迎光临快乐美发店|"
       "单号：1|流水号：261212001|日期：2026-12-12|预计取件：2026-12-12|"
       "卡号：V001|姓名：张三|电话：13800000001|会员类型：金卡|"
       "序号|服务项目|数量|折前价|折后价|备注|"
       "1|剪发|1|30|24|2|烫发|1|80|64|加长|3|修眉|2|30|24|"
       "已付款|卡内余额：88|经手人：0001|本单增加积分：10|合计总价格：140|卡内积分：10|合计折后价：112|"
       "顾客签字：|谢谢惠顾！"},
      {"count card 58 mm", true, "58",
       "欢迎光临|快乐美发店|"
       "单号：1|流水号：261212001|日期：2026-12-12|卡号：C001|姓名：李四|电话：13800000002|"
       "会员类型：计次会员|预计取件：2026-12-12|"
       "服务项目|数量|次数|"
       "1|剪发|1|1|2|烫发|2|4|"
       "备注：|2：右侧。|"
       "已付款|经手人：0001|合计消费次数：5|卡内剩余次数：5|本单增加积分：5|卡内积分：5|"
       "顾客签字：|谢谢惠顾！"},
      {"count card 120 mm", true, "120",
       "欢迎光临快乐美发店|"
       "单号：1|流水号：261212001|日期：2026-12-12|预计取件：2026-12-12|"
       "卡号：C001|姓名：李四|电话：13800000002|会员类型：计次会员|"
       "服务项目|数量|次数|备注|"
       "1|剪发|1|1|2|烫发|2|4|右侧|"
       "已付款|卡内剩余次数：5|经手人：0001|本单增加积分：5|合计消费次数：5|卡内积分：5|"
       "顾客签字：|谢谢惠顾！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Receipts r;
    // A fresh Receipts per case keeps the order number at 1 for every paper width.
    const seed::Order o = c.count ? r.countOrder() : r.memberOrder();
    r.paper(QString::fromLatin1(c.width));
    r.reprint(QString::number(o.number));
    ASSERT_EQ(r.shop.printer().jobs().size(), 1u);
    EXPECT_EQ(r.printed().join('|'), QString::fromUtf8(c.texts));
    const Report& slip = r.shop.printer().job(0).report;
    EXPECT_EQ(slip.paperWidth(), QString::fromLatin1(c.width).toDouble());
    // Only a money order on 58 mm paper is titled 收衣单; count-card orders and wider paper use 营业单.
    EXPECT_EQ(slip.title(), c.count || QString::fromLatin1(c.width) != "58" ? "营业单" : "收衣单");
    // The hidden fields hold the order's sums and the wide title.
    Tshouyi& w = r.window();
    // Edit22 and Edit13 hold the 140 and 112 of the money order, Edit33 the 5 uses, Edit34 the
    // points (10 or 5); a count order leaves the money fields at "0".
    EXPECT_EQ(w.Edit22->text(), c.count ? "0" : "140");
    EXPECT_EQ(w.Edit13->text(), c.count ? "0" : "112");
    EXPECT_EQ(w.Edit33->text(), c.count ? "5" : "0");
    EXPECT_EQ(w.Edit34->text(), c.count ? "5" : "10");
    EXPECT_EQ(w.Edit24->text(), "欢迎光临快乐美发店");
    // What the printer gets reads the same.
    const QString pdf = r.shop.path(QStringLiteral("slip.pdf"));
    ASSERT_TRUE(r.shop.printer().pdf(0, pdf));
    const QString text = pdfText(pdf);
    for (const QString& t : QString::fromUtf8(c.texts).split('|'))
      EXPECT_TRUE(text.contains(t)) << t.toStdString();
  }
}

TEST(IntakeReceipt, WalkInPrintsNoCardAndTypedTextStaysText) {
  Receipts r;
  // Bracketed words in the name and remark must print as typed: the slip shows 王[店铺]五 and 1：[票尾]。
  // and not the shop name or footer; the card fields print with nothing after the colon.
  const seed::Order o = r.s.order({.name = "王[店铺]五", .lines = {{.item = "剪发", .remark = "[票尾]"}}});
  const QStringList t = intakeReceipt(r.shop.db(), SlipTemplate{58, true}, o.number).texts();
  for (const char* line :
       {"卡号：", "会员类型：", "卡内余额：", "卡内积分：", "姓名：王[店铺]五", "1：[票尾]。"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(line))) << line << t.join("|").toStdString();
}

TEST(IntakeReceipt, SettingsChooseTheSlip) {
  struct Case {
    const char* width;
    const char* margin;
    double paper;  // 0: nothing prints
    double left, top;
  };
  // 76 mm prints with a left margin of 2 whatever the setting says, 120 mm gets a top margin of 5,
  // and an unknown width such as 100 prints nothing.
  for (const Case& c : std::vector<Case>{{"58", "4", 58, 4, 1},
                                         {"58", "2", 58, 2, 1},
                                         {"76", "3", 76, 2, 1},
                                         {"80", "4", 80, 4, 1},
                                         {"80", "2", 80, 2, 1},
                                         {"120", "4", 120, 4, 5},
                                         {"100", "4", 0, 0, 0}}) {
    SCOPED_TRACE(std::string(c.width) + "/" + c.margin);
    Receipts r;
    const seed::Order o = r.countOrder();
    r.paper(QString::fromLatin1(c.width), QString::fromLatin1(c.margin));
    // Looked up by serial here, by order number in the test above.
    r.reprint(o.serial);
    if (c.paper == 0) {
      EXPECT_TRUE(r.shop.printer().jobs().empty());
      continue;
    }
    ASSERT_EQ(r.shop.printer().jobs().size(), 1u);
    const Report& slip = r.shop.printer().job(0).report;
    EXPECT_EQ(slip.paperWidth(), c.paper);
    EXPECT_EQ(slip.leftMargin(), c.left);
    EXPECT_EQ(slip.topMargin(), c.top);
    EXPECT_EQ(slip.bottomMargin(), 15);
    // A count-card order prints its uses; no money total of 0 appears.
    EXPECT_TRUE(r.printed().contains("合计消费次数：5")) << "a count card's order prints its uses";
    EXPECT_FALSE(r.printed().contains("合计折后价：0"));
  }
}

TEST(IntakeReceipt, CopiesAndPreviewFollowTheSettings) {
  struct Case {
    const char* what;
    const char* copies;
    const char* ask;
    const char* preview;
    int spinTo;  // -1: the copies are not asked
    int printed, previewed;
  };
  // 份数 0 prints nothing; with 打印份数提示 "是" the spinner's value wins, so 2 prints two copies and 0
  // none; with 预览 "是" each of the 2 copies is previewed instead of printed.
  for (const Case& c : std::vector<Case>{{"zero copies", "0", "否", "否", -1, 0, 0},
                                         {"two copies asked for", "1", "是", "否", 2, 2, 0},
                                         {"operator leaves zero", "1", "是", "否", 0, 0, 0},
                                         {"preview once per copy", "2", "否", "是", -1, 0, 2}}) {
    SCOPED_TRACE(c.what);
    Receipts r;
    const seed::Order o = r.memberOrder();
    r.shop.setting(QStringLiteral("份数"), QString::fromUtf8(c.copies));
    r.shop.setting(QStringLiteral("打印份数提示"), QString::fromUtf8(c.ask));
    r.shop.setting(QStringLiteral("预览"), QString::fromUtf8(c.preview));
    int asked = 0;
    // The copies box, when it opens, is set to spinTo and confirmed; asked counts how often it
    // opened.
    r.shop.dialogs().onExec<Tdayinfenshu>([&](Tdayinfenshu& d) {
      ++asked;
      d.RzSpinner1()->setValue(c.spinTo);
      clickNamed(&d, "BitBtn1");
    });
    r.reprint(QString::number(o.number));
    EXPECT_EQ(asked, c.spinTo >= 0 ? 1 : 0);
    EXPECT_EQ(r.shop.printer().printedCopies(), c.printed);
    EXPECT_EQ(r.shop.printer().previews(), c.previewed);
  }
}

TEST(IntakeReceipt, ReprintBySerialOrNumberPrintsExactlyThatOrder) {
  Receipts r;
  // Strict dialogs, so any unexpected error box during either reprint fails the test.
  r.shop.dialogs().setStrict(true);
  r.memberOrder();
  const seed::Order second = r.countOrder();
  r.reprint(QString::number(second.number));
  // Spaces around the serial are ignored: both keys must yield the very same texts for order 2.
  r.reprint(QStringLiteral("  ") + second.serial + QStringLiteral(" "));
  ASSERT_EQ(r.shop.printer().jobs().size(), 2u);
  EXPECT_EQ(r.printed(0), r.printed(1));
  EXPECT_TRUE(r.printed(0).contains("单号：2"));
  EXPECT_FALSE(r.printed(0).contains("修眉")) << "no line of the first order";

  // A serial that is also the number of another order prints the order of that serial alone.
  r.shop.printer().clear();
  // Order 1's lines are renumbered to the second order's serial, so that key matches a serial and
  // an order number at once; only the order with that serial may print.
  exec(r.shop.db(), "update 收衣明细 set 收衣单号 = ? where 收衣单号 = 1", {second.serial.toLongLong()});
  r.reprint(second.serial);
  ASSERT_EQ(r.shop.printer().jobs().size(), 1u);
  // filter matches substrings, so no text of the first order's 修眉 line may appear at all.
  EXPECT_TRUE(r.printed(0).filter("修眉").isEmpty());
  EXPECT_TRUE(r.printed(0).contains("单号：2"));
}

TEST(IntakeReceipt, ReprintRefusesAMissingOrUnknownKey) {
  struct Case {
    std::optional<QString> answer;
    QString message;
  };
  // A cancelled box and one of spaces ask for a key; 99 and 1.5 match no order; text that is no
  // number is treated as a key that matches no order.
  for (const Case& c : std::vector<Case>{{std::nullopt, kNoKey},
                                         {QStringLiteral("   "), kNoKey},
                                         {QStringLiteral("99"), kNotFound},
                                         {QStringLiteral("1.5"), kNotFound},
                                         {QStringLiteral("1' or '1'='1"), kNotFound},
                                         {QStringLiteral("1) or (1=1"), kNotFound}}) {
    SCOPED_TRACE(c.answer.value_or("(cancelled)").toStdString());
    Receipts r;
    r.memberOrder();
    r.shop.dialogs().setStrict(true);
    r.shop.dialogs().expectError(c.message);
    r.reprint(c.answer);
    // The first call is always the input box; the trailing spaces belong to its prompt.
    const DialogCall* asked = &r.shop.dialogs().calls().front();
    EXPECT_EQ(asked->kind, "input");
    EXPECT_EQ(asked->title, "请输入");
    EXPECT_EQ(asked->text, "请输入营业单号(或流水号)          ");
    expectMessages(r.shop.dialogs(), {c.message});
    EXPECT_EQ(r.shop.dialogs().messages().back().title, "提示");
    EXPECT_TRUE(r.shop.printer().jobs().empty());
  }
}

// Saving at the intake window: "是" prints the order just saved, "否" prints nothing.
TEST(IntakeReceipt, ASavedOrderPrintsWhenAnsweredYes) {
  struct Case {
    const char* card;
    int quantity;
    bool yes;
    QStringList expected;  // among the texts printed
  };
  // V001 with 2 × 剪发 pays 60 × 0.8 = 48 and keeps 200 − 48 = 152; C001 with 3 uses keeps 10 − 3 =
  // 7; the last case answers "否" to the print question.
  for (const Case& c : std::vector<Case>{
           {"V001", 2, true, {"单号：1", "卡号：V001", "剪发", "合计折后价：48", "卡内余额：152"}},
           {"C001", 3, true, {"单号：1", "卡号：C001", "合计消费次数：3", "卡内剩余次数：7"}},
           {"V001", 1, false, {}}}) {
    SCOPED_TRACE(c.card);
    Receipts r;
    r.shop.dialogs().setStrict(true);
    Tshouyi& w = r.window();
    QApplication::setActiveWindow(&w);
    // A remark left in Edit32 must be gone after the save.
    w.Edit32->setText(QStringLiteral("x"));
    setText(w.Edit1, QString::fromLatin1(c.card));
    pressEnter(w.Edit1);
    setText(w.Edit10, QStringLiteral("剪发"));
    w.ComboBox2->setFocus();  // leaving the item box looks the price up
    w.AdvSpinEdit1->setValue(c.quantity);
    click(w.BitBtn2);
    r.shop.dialogs().onExec<Tshoujiantishi>([](Tshoujiantishi& d) { clickNamed(&d, "BitBtn1"); });
    // Enter with nothing typed: neither seeded card has a password.
    r.shop.dialogs().onExec<Tmima>([](Tmima& d) { pressEnter(d.Edit1()); });
    // Answers the save's question whether to print the receipt.
    r.shop.dialogs().answer(c.yes);
    click(w.BitBtn1);
    ASSERT_EQ(value(r.shop.db(), "select count(*) from 收衣单").toInt(), 1);
    EXPECT_EQ(w.Edit32->text(), "") << "every remark line prints";
    if (!c.yes) {
      EXPECT_TRUE(r.shop.printer().jobs().empty());
      continue;
    }
    ASSERT_EQ(r.shop.printer().jobs().size(), 1u);
    const QStringList t = r.printed();
    for (const QString& e : c.expected)
      EXPECT_TRUE(t.contains(e)) << e.toStdString() << "\n" << t.join('|').toStdString();
    // After the receipt the window starts a new, empty order.
    EXPECT_EQ(w.Edit1->text(), "") << "a fresh order after the receipt";
  }
}
