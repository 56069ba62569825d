/*
 * Drives PrintSlip against a Shop whose settings, printer and dialogs are recorded. The test case
 * decides which slip template prints from the width and left-margin settings. It decides how many
 * copies print or are previewed from the copies, question and preview settings, with the copies
 * dialog Tdayinfenshu answered through onExec hooks. Other cases cover the receipt header taken
 * from the 小票 table, and failures that end without a throw or a dialog. The CopiesDialog cases
 * test the dialog alone: it resets to one copy, only its confirm button closes it, and its label
 * can switch the question off.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include "core/sql.h"
#include "platform/report.h"
#include "shell/dayinfenshufrm.h"
#include "shell/printslip.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Marks a key that is not written at all. Any other value, the empty string included, is written.
const QString kAbsent = QStringLiteral("<absent>");

// Writes each pair in order and skips the ones marked kAbsent.
void settings(Shop& shop, const std::vector<std::pair<const char*, QString>>& keys) {
  for (const auto& [key, value] : keys)
    if (value != kAbsent) shop.setting(QString::fromUtf8(key), value);
}

// A slip that names its template and prints the receipt header.
Report namedSlip(const SlipTemplate& t) {
  // The template's name goes in as the title, which the width cases compare. [店铺] and [票尾] are
  // filled from 小票; for example, 店铺 快乐美发店 turns the title line into 欢迎光临快乐美发店.
  Report r = slipReport(t, t.name());
  r.band(BandKind::Title, 6).line(0, 6, QStringLiteral("欢迎光临[店铺]"));
  r.band(BandKind::Summary, 6).line(0, 6, QStringLiteral("[票尾]"));
  return r;
}

}  // namespace

TEST(PrintSlip, TemplateFollowsWidthAndMarginSettings) {
  struct Case {
    QString width, margin;
    bool has80mm;
    QString expected;  // empty: nothing prints
    int paperMm;
  };
  // Width 80 uses the 80 mm template only when has80mm is set; otherwise it falls back to the 76
  // mm one. Margin 4 picks RMReport1 to 4, while margins 2 and 3 pick RMReport101 to 104. With
  // neither setting written, the 58 mm template prints with margin 4. Width 100, an empty width
  // and "58mm" print nothing.
  const std::vector<Case> cases = {
      {"120", "4", false, "RMReport1", 120},
      {"76", "4", false, "RMReport2", 76},
      {"58", "4", false, "RMReport3", 58},
      {"80", "4", true, "RMReport4", 80},
      {"80", "4", false, "RMReport2", 76},
      {"120", "2", false, "RMReport101", 120},
      {"76", "2", true, "RMReport102", 76},
      {"58", "2", false, "RMReport103", 58},
      {"58", "3", false, "RMReport103", 58},
      {"80", "2", true, "RMReport104", 80},
      {"80", "3", false, "RMReport102", 76},
      {kAbsent, kAbsent, false, "RMReport3", 58},
      {"100", "4", true, "", 0},
      {"", "4", false, "", 0},
      {"58mm", "4", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.width + "/" + c.margin + (c.has80mm ? " with 80" : "")).toStdString());
    Shop shop;
    settings(shop, {{"宽度", c.width}, {"左边距", c.margin}});
    PrintSlip(shop.app(), namedSlip, {.has80mm = c.has80mm});
    if (c.expected.isEmpty()) {
      EXPECT_TRUE(shop.printer().jobs().empty());
      continue;
    }
    ASSERT_EQ(shop.printer().jobs().size(), 1u);
    const Report& r = shop.printer().job(0).report;
    EXPECT_EQ(r.title(), c.expected);
    EXPECT_EQ(r.paperWidth(), c.paperMm);
    // Only "4", or no margin setting at all, gives a left margin of 4; the cases' margins 2 and 3
    // both give 2.
    EXPECT_EQ(r.leftMargin(), c.margin == "4" || c.margin == kAbsent ? 4 : 2);
    // Template choice never shows a dialog.
    EXPECT_TRUE(shop.dialogs().calls().empty());
  }
}

TEST(PrintSlip, CopiesQuestionAndPreviewDecideWhatComesOut) {
  struct Case {
    const char* what;
    QString copies, ask, preview;
    std::function<void(Tdayinfenshu&)> answer;  // null: the question must not come
    int printed, previewed;
    SlipOptions options = {};
  };
  // Inside the dialog, CopiesResult reads "1" while the spinner is preset to the 份数 setting, 2 in
  // these cases. The operator then types n and confirms.
  const auto spinTo = [](int n) {
    return [n](Tdayinfenshu& d) {
      EXPECT_EQ(d.CopiesResult, "1");
      QSpinBox* spin = find<QSpinBox>(&d, "RzSpinner1");
      EXPECT_EQ(spin->value(), 2);  // preset to 份数
      spin->selectAll();
      typeText(spin, QString::number(n));
      clickNamed(&d, "BitBtn1");
    };
  };
  // With preview set to 是, nothing prints and each copy is previewed once. previewDefault applies
  // only while 预览 is absent, and askCopies false skips the question even when it is set to 是.
  // Copies of 0, "abc" or "2.5" print nothing, and bad copies skip the question.
  const std::vector<Case> cases = {
      {"defaults print one copy", kAbsent, kAbsent, kAbsent, nullptr, 1, 0},
      {"three copies printed", "3", "否", "否", nullptr, 3, 0},
      {"preview once per copy", "2", "否", "是", nullptr, 0, 2},
      {"reprint previews by default", "1", "否", kAbsent, nullptr, 0, 1, {.previewDefault = "是"}},
      {"reprint never asks", "2", "是", "否", nullptr, 2, 0, {.askCopies = false}},
      {"zero copies", "0", "否", "否", nullptr, 0, 0},
      {"copies not a whole number", "abc", "否", "否", nullptr, 0, 0},
      {"copies with a fraction", "2.5", "否", "否", nullptr, 0, 0},
      {"bad copies never ask", "x", "是", "否", nullptr, 0, 0},
      {"operator asks for four", "2", "是", "否", spinTo(4), 4, 0},
      {"operator previews three", "2", "是", "是", spinTo(3), 0, 3},
      {"operator leaves zero", "2", "是", "否", spinTo(0), 0, 0},
      // The field emptied by the operator, then "确定": no copies, nothing printed.
      {"field emptied", "2", "是", "否",
       [](Tdayinfenshu& d) {
         QSpinBox* spin = find<QSpinBox>(&d, "RzSpinner1");
         spin->selectAll();
         QTest::keyClick(spin, Qt::Key_Backspace);
         clickNamed(&d, "BitBtn1");
         // An emptied spinner confirms as "0" and shows 0.
         EXPECT_EQ(d.CopiesResult, "0");
         EXPECT_EQ(spin->cleanText(), "0") << "the field shows what prints";
       },
       0, 0},
      {"field emptied, previewed", "2", "是", "是",
       [](Tdayinfenshu& d) {
         QSpinBox* spin = find<QSpinBox>(&d, "RzSpinner1");
         spin->selectAll();
         QTest::keyClick(spin, Qt::Key_Delete);
         clickNamed(&d, "BitBtn1");
       },
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    settings(shop, {{"份数", c.copies}, {"打印份数提示", c.ask}, {"预览", c.preview}});
    if (c.answer) shop.dialogs().onExec<Tdayinfenshu>(c.answer);
    PrintSlip(shop.app(), namedSlip, c.options);
    EXPECT_EQ(shop.printer().printedCopies(), c.printed);
    EXPECT_EQ(shop.printer().previews(), c.previewed);
    int asked = 0;
    // Every call recorded in a case must be an exec. The only exec expected is the copies dialog,
    // and only in cases that answer it.
    for (const DialogCall& call : shop.dialogs().calls()) {
      EXPECT_EQ(call.kind, "exec") << call.text.toStdString();
      ++asked;
    }
    EXPECT_EQ(asked, c.answer ? 1 : 0);
  }
}

TEST(PrintSlip, PrintsTheReceiptHeaderOfTheShop) {
  Shop shop;
  // Without a where clause, every row of 小票 takes the new shop name and footer.
  exec(shop.db(), QStringLiteral("update \"小票\" set \"店铺\"=?, \"票尾\"=?"),
       {QStringLiteral("快乐美发店"), QStringLiteral("欢迎再来")});
  PrintSlip(shop.app(), namedSlip);
  ASSERT_EQ(shop.printer().jobs().size(), 1u);
  EXPECT_EQ(shop.printer().texts(0), (QStringList{"欢迎光临快乐美发店", "欢迎再来"}));
}

TEST(PrintSlip, FailuresEndPrintingSilently) {
  struct Case {
    const char* what;
    std::function<void(Shop&)> arrange;
    SlipBuilder build;
  };
  // With copies set to 3, these cases would print if they went on.
  const std::vector<Case> cases = {
      {"no printer installed", [](Shop& s) { s.printer().available = false; }, namedSlip},
      {"no printer at all", [](Shop& s) { s.app().setPrinter(nullptr); }, namedSlip},
      {"document query fails", [](Shop&) {},
       [](const SlipTemplate&) -> Report { throw DbError(QStringLiteral("no such table: 收衣明细")); }},
      {"header table missing", [](Shop& s) { exec(s.db(), QStringLiteral("drop table \"小票\"")); },
       namedSlip},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.setting(QStringLiteral("份数"), QStringLiteral("3"));
    c.arrange(shop);
    EXPECT_NO_THROW(PrintSlip(shop.app(), c.build));
    EXPECT_TRUE(shop.dialogs().calls().empty());
    // In the "no printer at all" case, printer() is null, so there are no jobs to check.
    if (shop.app().printer()) {
      EXPECT_TRUE(shop.printer().jobs().empty());
    }
  }
}

TEST(CopiesDialog, StartsFromOneCopyAndOnlyConfirmLeaves) {
  Shop shop;
  auto& dlg = shop.app().form<Tdayinfenshu>();
  // The 7 set before exec reads as "1" once the dialog runs, so each exec starts from one copy.
  dlg.CopiesResult = QStringLiteral("7");
  shop.dialogs().onExec<Tdayinfenshu>([](Tdayinfenshu& d) {
    EXPECT_EQ(d.CopiesResult, "1");
    // Escape leaves the dialog open.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
    QSpinBox* spin = find<QSpinBox>(&d, "RzSpinner1");
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);  // an emptied field: no copies
    clickNamed(&d, "BitBtn1");
    EXPECT_FALSE(d.isVisible());
  });
  // Confirming with an emptied field still counts as accepted, and the result is "0".
  EXPECT_EQ(shop.app().dialogs().exec(dlg), QDialog::Accepted);
  EXPECT_EQ(dlg.CopiesResult, "0");
}

// The operator chose no copies and then tries to leave another way than "确定": the dialog
// stays, and the copies are the ones confirmed.
TEST(CopiesDialog, NeitherTheTitleBarNorAltF4NorEscLeaves) {
  Shop shop;
  auto& dlg = shop.app().form<Tdayinfenshu>();
  shop.dialogs().onExec<Tdayinfenshu>([](Tdayinfenshu& d) {
    // The dialog has no close, minimise, maximise or system-menu button.
    EXPECT_FALSE(d.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    find<QSpinBox>(&d, "RzSpinner1")->setValue(0);
    EXPECT_FALSE(d.close()) << "the close of the title bar or Alt+F4";
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(&d, Qt::Key_F4, Qt::AltModifier);
    QTest::keyClick(&d, Qt::Key_Escape);
    // Even a direct reject() keeps the dialog visible; only BitBtn1 ends it.
    d.reject();
    EXPECT_TRUE(d.isVisible());
    clickNamed(&d, "BitBtn1");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(shop.app().dialogs().exec(dlg), QDialog::Accepted);
  EXPECT_EQ(dlg.CopiesResult, "0");
}

TEST(CopiesDialog, LabelSwitchesTheQuestionOffWhenConfirmed) {
  struct Case {
    const char* what;
    bool ok;
    bool unwritable;
    QString stored;
    bool told;
  };
  // Confirming stores 否 and shows a notice. Cancelling keeps 是. When the settings file cannot be
  // written, the setting reads as empty and no notice appears.
  const std::vector<Case> cases = {
      {"confirmed", true, false, "否", true},
      {"cancelled", false, false, "是", false},
      {"settings file cannot be written", true, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    if (c.unwritable)
      QDir(shop.folder()).mkdir(QStringLiteral("myini.ini"));  // a folder where the file should be
    else
      shop.setting(QStringLiteral("打印份数提示"), QStringLiteral("是"));
    shop.dialogs().answer(c.ok);
    shop.dialogs().onExec<Tdayinfenshu>([](Tdayinfenshu& d) {
      click(find<QLabel>(&d, "Label1"));
      EXPECT_TRUE(d.isVisible());  // the dialog stays for this print
      clickNamed(&d, "BitBtn1");
    });
    shop.app().dialogs().exec(shop.app().form<Tdayinfenshu>());
    EXPECT_EQ(shop.setting(QStringLiteral("打印份数提示")), c.stored);
    const auto calls = shop.dialogs().calls();
    // calls[0] is the exec of the dialog itself, and the question follows it as calls[1].
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].kind, "okCancel");
    EXPECT_EQ(calls[1].title, "询问");
    EXPECT_EQ(calls[1].text,
              "确实要取消本次打印份数的提示功能？取消本提示后就按默认设置的小票打印份数打印。");
    const auto messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(messages[0].text,
                "打印份数提示功能取消成功！下次打印之前不会出现打印份数提示，直接按默认份数打印。");
      EXPECT_EQ(messages[0].title, "提示");
      EXPECT_EQ(messages[0].icon, Icon::Information);
    }
  }
}
