/*
 * Tests the receipt-printing and shop-name settings window by driving it as the operator would,
 * through a Shop fixture that holds a settings file, a database with the 小票 header table, and
 * recorded dialogs and printer jobs. Each test seeds settings or database rows and then opens the
 * window with withWindow. The callback works the controls and checks them while the window is
 * running. After it returns, the test checks what was stored, the header row, the message boxes
 * the fixture recorded, print jobs and the main window's title. Case tables use SCOPED_TRACE so a
 * failure names its case, and most cases build a fresh Shop so no state carries over.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/sql.h"
#include "platform/radiogroup.h"
#include "shell/dayinshezhifrm.h"
#include "shell/mainfrm.h"
#include "shell/printslip.h"
#include "support/drivers.h"
#include "support/otherprogramlock.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Opens the receipt settings as the menu does and lets `operate` work the window.
void withWindow(Shop& shop, std::function<void(Tdayinshezhi&)> operate) {
  // The exec hook is registered before the window is opened so it is in place when the window
  // runs. Making the window active lets QApplication::focusWidget report its focus, which several
  // tests check.
  shop.dialogs().onExec<Tdayinshezhi>([&](Tdayinshezhi& w) {
    QApplication::setActiveWindow(&w);
    operate(w);
  });
  openReceiptSettings(shop.app());
}

// Reads 票尾 from the 小票 header row; the tests expect 谢谢惠顾！ whenever no save has reached the
// database.
QString footer(Shop& shop) {
  return value(shop.db(), QStringLiteral("select \"票尾\" from \"小票\"")).toString();
}

// Gives PrintSlip a slip with one title band of height 6 holding the [店铺] placeholder, enough to
// produce a print job.
Report someSlip(const SlipTemplate& t) {
  Report r = slipReport(t, QStringLiteral("收件单"));
  r.band(BandKind::Title, 6).line(0, 6, QStringLiteral("[店铺]"));
  return r;
}

}  // namespace

TEST(ReceiptSettings, ShowsWhatTheSettingsFileAndTheReceiptHeaderHold) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> keys;
    QString shop, marquee, picture;
    int copies, width, preview, margin, ask;
    bool loginHint, backupHint;
  };
  // Width items 0 to 3 are 58, 76, 80 and 120 mm and margin items 0 and 1 are 2 and 4 mm, as the
  // test-print cases confirm. An absent key gives the defaults in the first row. Unrecognised
  // words such as 要, a width of 100 or a margin of 3 land on width item 1, item 0 of the other
  // groups and an unchecked login hint. A copies value of 2.5 shows 3, and 两份 falls back to 1.
  const std::vector<Case> cases = {
      {"nothing stored", {}, "", "", "", 1, 0, 1, 1, 1, true, true},
      {"everything stored",
       {{"店铺名称", "快乐美发店"},
        {"广告语", "新年八折"},
        {"背景", "/home/shop/门面.jpg"},
        {"份数", "3"},
        {"宽度", "120"},
        {"预览", "是"},
        {"左边距", "2"},
        {"打印份数提示", "是"},
        {"登陆提示", "否"},
        {"备份提示", "否"}},
       "快乐美发店",
       "新年八折",
       "/home/shop/门面.jpg",
       3,
       3,
       0,
       0,
       0,
       false,
       false},
      {"80 mm paper", {{"宽度", "80"}, {"左边距", "4"}}, "", "", "", 1, 2, 1, 1, 1, true, true},
      {"values outside the choices",
       {{"宽度", "100"}, {"预览", "要"}, {"左边距", "3"}, {"打印份数提示", "要"}, {"登陆提示", "要"}},
       "",
       "",
       "",
       1,
       1,
       0,
       0,
       0,
       false,
       true},
      {"copies not a whole number", {{"份数", "两份"}}, "", "", "", 1, 0, 1, 1, 1, true, true},
      {"copies with a fraction", {{"份数", "2.5"}}, "", "", "", 3, 0, 1, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    for (const auto& [k, v] : c.keys) shop.setting(QString::fromUtf8(k), QString::fromUtf8(v));
    // The footer is stored with surrounding spaces and a newline so the Memo2 check shows it
    // trimmed to 欢迎再来.
    exec(shop.db(), QStringLiteral("update \"小票\" set \"票尾\"=?"), {QStringLiteral("  欢迎再来 \n")});
    bool shown = false;
    withWindow(shop, [&](Tdayinshezhi& w) {
      shown = true;
      EXPECT_EQ(w.windowTitle(), "小票打印、店铺名称设置");
      EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), c.shop);
      EXPECT_EQ(find<QPlainTextEdit>(&w, "Memo1")->toPlainText(), c.marquee);
      EXPECT_EQ(find<QLineEdit>(&w, "Edit4")->text(), c.picture);
      EXPECT_EQ(find<QSpinBox>(&w, "RzSpinner1")->value(), c.copies);
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup1")->itemIndex(), c.width);
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup2")->itemIndex(), c.preview);
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup3")->itemIndex(), c.margin);
      EXPECT_EQ(find<RadioGroup>(&w, "RadioGroup5")->itemIndex(), c.ask);
      EXPECT_EQ(find<QCheckBox>(&w, "CheckBox1")->isChecked(), c.loginHint);
      EXPECT_EQ(find<QCheckBox>(&w, "CheckBox2")->isChecked(), c.backupHint);
      EXPECT_EQ(find<QPlainTextEdit>(&w, "Memo2")->toPlainText(), "欢迎再来");
      EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, "Edit1"));
    });
    // Guards against the hook never running, which would otherwise pass every check inside it
    // vacuously; a normal open raises no message box.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(shop.dialogs().messages().empty());
  }
}

TEST(ReceiptSettings, SaveStoresEveryChoiceTheHeaderAndRenamesTheMainWindow) {
  Shop shop;
  // A main window exists so the test can see its title renamed after the save.
  TMAIN main(shop.app());
  withWindow(shop, [&](Tdayinshezhi& w) {
    setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral("  新潮美发 "));
    typeText(find<QPlainTextEdit>(&w, "Memo1"), QStringLiteral(" 办卡送护理 "));
    setText(find<QLineEdit>(&w, "Edit4"), QStringLiteral("/srv/图/店.jpg"));
    click(find<RadioGroup>(&w, "RadioGroup1")->button(3));
    click(find<RadioGroup>(&w, "RadioGroup2")->button(0));
    click(find<RadioGroup>(&w, "RadioGroup3")->button(0));
    click(find<RadioGroup>(&w, "RadioGroup5")->button(0));
    click(find<QCheckBox>(&w, "CheckBox1"));
    QSpinBox* spin = find<QSpinBox>(&w, "RzSpinner1");
    // Selecting the spinner's text first makes the typed 4 replace the shown 1 instead of
    // producing 14.
    spin->selectAll();
    typeText(spin, QStringLiteral("4"));
    setText(find<QPlainTextEdit>(&w, "Memo2"), QStringLiteral("\n欢迎下次光临\n"));
    // Saving trims the shop name and footer in the controls themselves and leaves the window open.
    clickNamed(&w, "BitBtn1");
    EXPECT_TRUE(w.isVisible());  // the window stays open after saving
    EXPECT_EQ(find<QLineEdit>(&w, "Edit1")->text(), "新潮美发");
    EXPECT_EQ(find<QPlainTextEdit>(&w, "Memo2")->toPlainText(), "欢迎下次光临");
  });
  const auto messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "保存成功！");
  EXPECT_EQ(messages[0].title, "提示");
  EXPECT_EQ(messages[0].icon, Icon::Information);
  // Width item 3 stores 120, and item 0 of the preview, margin and ask groups stores 是, 2 and 是.
  // Clicking CheckBox1 turns the default-on login hint to 否, while the untouched backup hint stays
  // 是.
  const std::vector<std::pair<const char*, const char*>> stored = {{"店铺名称", "新潮美发"},
                                                                   {"广告语", "办卡送护理"},
                                                                   {"背景", "/srv/图/店.jpg"},
                                                                   {"份数", "4"},
                                                                   {"宽度", "120"},
                                                                   {"预览", "是"},
                                                                   {"左边距", "2"},
                                                                   {"打印份数提示", "是"},
                                                                   {"登陆提示", "否"},
                                                                   {"备份提示", "是"}};
  for (const auto& [k, v] : stored) EXPECT_EQ(shop.setting(QString::fromUtf8(k)), QString::fromUtf8(v)) << k;
  const auto header = rows(shop.db(), QStringLiteral("select \"店铺\", \"票尾\" from \"小票\""));
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].value(0).toString(), "新潮美发");
  EXPECT_EQ(header[0].value(1).toString(), "欢迎下次光临");
  // The title is the saved shop name followed by 管理系统.
  EXPECT_EQ(main.windowTitle(), "新潮美发管理系统");
}

TEST(ReceiptSettings, SavingTheOtherChoicesStoresTheirWords) {
  Shop shop;
  // Seeds the opposite of each choice so every click below changes a stored word rather than
  // rewriting it.
  for (const auto& [k, v] :
       {std::pair{"预览", "是"}, {"左边距", "2"}, {"打印份数提示", "是"}, {"宽度", "120"}})
    shop.setting(QString::fromUtf8(k), QString::fromUtf8(v));
  withWindow(shop, [](Tdayinshezhi& w) {
    setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral("店"));
    for (const auto& [group, item] :
         {std::pair{"RadioGroup1", 2}, {"RadioGroup2", 1}, {"RadioGroup3", 1}, {"RadioGroup5", 1}})
      click(find<RadioGroup>(&w, group)->button(item));
    click(find<QCheckBox>(&w, "CheckBox2"));
    clickNamed(&w, "BitBtn1");
  });
  // Width item 2 gives 80, and item 1 of the other groups gives 否, 4 and 否. CheckBox2 turns the
  // default-on backup hint to 否.
  const std::vector<std::pair<const char*, const char*>> stored = {{"宽度", "80"},     {"预览", "否"},
                                                                   {"左边距", "4"},    {"打印份数提示", "否"},
                                                                   {"登陆提示", "是"}, {"备份提示", "否"}};
  for (const auto& [k, v] : stored) EXPECT_EQ(shop.setting(QString::fromUtf8(k)), QString::fromUtf8(v)) << k;
}

TEST(ReceiptSettings, AnEmptyShopNameIsRefused) {
  Shop shop;
  withWindow(shop, [](Tdayinshezhi& w) {
    // A name of only spaces counts as empty once trimmed.
    setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral("   "));
    setText(find<QPlainTextEdit>(&w, "Memo2"), QStringLiteral("新票尾"));
    clickNamed(&w, "BitBtn1");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, "Edit1"));
  });
  const auto messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "店铺名称不能为空！");
  EXPECT_EQ(messages[0].title, "提示");
  EXPECT_EQ(messages[0].icon, Icon::Error);
  // A refused save writes neither store: 宽度 stays absent and the footer keeps the database's own
  // text.
  EXPECT_FALSE(shop.hasSetting(QStringLiteral("宽度")));
  EXPECT_EQ(footer(shop), "谢谢惠顾！");
}

// Whatever refuses the save, the settings file and the receipt header stay as they were:
// neither is saved without the other.
TEST(ReceiptSettings, AFailedSaveSaysSoClosesTheWindowAndChangesNothing) {
  struct Case {
    const char* what;
    // Each arrange makes the save fail in its own way and may return a lock that must stay held
    // until the save has been tried.
    std::function<std::unique_ptr<OtherProgramLock>(Shop&)> arrange;
  };
  const std::vector<Case> cases = {
      {"settings file cannot be written",
       [](Shop& s) {
         // A directory named like the settings file keeps the file from being written.
         QDir(s.folder()).mkdir(QStringLiteral("myini.ini"));
         return nullptr;
       }},
      {"database refuses the header",
       [](Shop& s) {
         // The trigger aborts any update of 小票, so the header write fails inside the database.
         exec(s.db(), QStringLiteral("create trigger refuse before update on \"小票\" "
                                     "begin select raise(abort, 'read only'); end"));
         return nullptr;
       }},
      {"database held by another program", [](Shop& s) { return std::make_unique<OtherProgramLock>(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    TMAIN main(shop.app());
    const QString caption = main.windowTitle();
    std::unique_ptr<OtherProgramLock> lock;
    bool closed = false;
    withWindow(shop, [&](Tdayinshezhi& w) {
      setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral("新店"));
      setText(find<QPlainTextEdit>(&w, "Memo2"), QStringLiteral("新票尾"));
      click(find<RadioGroup>(&w, "RadioGroup1")->button(1));
      // Arranged only after the window has opened and read its data, so only the save meets the
      // failure.
      lock = c.arrange(shop);
      clickNamed(&w, "BitBtn1");
      closed = !w.isVisible();
    });
    // The lock is dropped before the checks below read the database.
    lock.reset();
    EXPECT_TRUE(closed);
    const auto messages = shop.dialogs().messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "保存失败！");
    EXPECT_EQ(messages[0].title, "提示");
    EXPECT_EQ(messages[0].icon, Icon::Error);
    EXPECT_EQ(footer(shop), "谢谢惠顾！");
    EXPECT_FALSE(shop.hasSetting(QStringLiteral("店铺名称")));
    EXPECT_FALSE(shop.hasSetting(QStringLiteral("宽度")));
    // The caption must match the one before opening, so a failed save does not rename the main
    // window.
    EXPECT_EQ(main.windowTitle(), caption);
  }
}

// A shop name or marquee with a character the GBK settings file lacks is refused as typed, not
// as a failed save: the window stays with the focus on the text, and neither the file nor the
// receipt header (saved first, in the same transaction) changes.
TEST(ReceiptSettings, TextTheSettingsFileCannotHoldIsRefusedAndTheWindowStays) {
  Shop shop;
  // Seeds an old name so the check can show that neither it nor the main title was replaced.
  shop.setting(QStringLiteral("店铺名称"), QStringLiteral("老店"));
  TMAIN main(shop.app());
  withWindow(shop, [&](Tdayinshezhi& w) {
    setText(find<QLineEdit>(&w, "Edit1"), QStringLiteral("丽人✂美发"));
    setText(find<QPlainTextEdit>(&w, "Memo2"), QStringLiteral("新票尾"));
    click(find<RadioGroup>(&w, "RadioGroup1")->button(1));
    clickNamed(&w, "BitBtn1");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&w, "Edit1"));
  });
  const auto messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  // The message names the field, the character as typed and its code point.
  EXPECT_EQ(messages[0].text, "“店铺名称”中的“✂”（U+2702）无法保存到设置文件，请删去或换成其他字符！");
  EXPECT_EQ(messages[0].title, "提示");
  EXPECT_EQ(messages[0].icon, Icon::Error);
  EXPECT_EQ(footer(shop), "谢谢惠顾！");
  EXPECT_EQ(shop.setting(QStringLiteral("店铺名称")), "老店");
  EXPECT_FALSE(shop.hasSetting(QStringLiteral("宽度")));
  EXPECT_EQ(main.windowTitle(), QStringLiteral("老店管理系统"));
}

// Opened while another program holds the database, the window cannot read the receipt footer;
// it says why and closes, so an empty footer is never saved over the shop's own.
TEST(ReceiptSettings, OpenedWhileTheDatabaseIsHeldItSaysWhyAndCloses) {
  Shop shop;
  // The lock is taken before the window opens, so the footer read fails at opening.
  auto lock = std::make_unique<OtherProgramLock>(shop);
  bool closed = false;
  withWindow(shop, [&](Tdayinshezhi& w) {
    settle();
    closed = !w.isVisible();
  });
  lock.reset();
  EXPECT_TRUE(closed);
  const auto messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "数据库正被其他程序使用，请稍后再试！");
  EXPECT_EQ(messages[0].icon, Icon::Error);
  EXPECT_EQ(footer(shop), "谢谢惠顾！");

  // Recorded messages are cleared, and the window is reopened without the lock to show the footer
  // is intact and no box appears.
  shop.dialogs().clear();
  withWindow(shop, [](Tdayinshezhi& w) {
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(find<QPlainTextEdit>(&w, "Memo2")->toPlainText(), "谢谢惠顾！");
  });
  EXPECT_TRUE(shop.dialogs().messages().empty());
}

TEST(ReceiptSettings, ACopiesValueThatIsNoWholeNumberPrintsNothingUntilSavedAgain) {
  Shop shop;
  shop.setting(QStringLiteral("店铺名称"), QStringLiteral("快乐美发店"));
  shop.setting(QStringLiteral("份数"), QStringLiteral("两份"));
  // With 两份 stored, printing a slip produces no job at all.
  PrintSlip(shop.app(), someSlip);
  EXPECT_TRUE(shop.printer().jobs().empty());
  withWindow(shop, [](Tdayinshezhi& w) {
    EXPECT_EQ(find<QSpinBox>(&w, "RzSpinner1")->value(), 1);
    // Saving without touching the spinner stores the 1 it shows, after which a slip prints one
    // copy.
    clickNamed(&w, "BitBtn1");
  });
  EXPECT_EQ(shop.setting(QStringLiteral("份数")), "1");
  PrintSlip(shop.app(), someSlip);
  EXPECT_EQ(shop.printer().printedCopies(), 1);
}

TEST(ReceiptSettings, PictureChooserStoresThePathEvenWhenCancelled) {
  struct Case {
    const char* what;
    std::optional<QString> chosen;
    QString before, stored;
  };
  // answerOpen decides what the file chooser returns, and nullopt means cancelled. Whatever Edit4
  // holds after the click is stored in 背景, replacing /stored.jpg even on cancel. In the last row
  // an empty path is stored, so settingOr returns the empty string rather than its fallback.
  const std::vector<Case> cases = {
      {"picture chosen", QStringLiteral("/srv/图/门面.jpg"), QStringLiteral("/old.jpg"),
       QStringLiteral("/srv/图/门面.jpg")},
      {"cancelled with a path", std::nullopt, QStringLiteral("/old.jpg"), QStringLiteral("/old.jpg")},
      {"cancelled with no path", std::nullopt, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    shop.setting(QStringLiteral("背景"), QStringLiteral("/stored.jpg"));
    shop.dialogs().answerOpen(c.chosen);
    withWindow(shop, [&](Tdayinshezhi& w) {
      setText(find<QLineEdit>(&w, "Edit4"), c.before);
      clickNamed(&w, "Button1");
      EXPECT_EQ(find<QLineEdit>(&w, "Edit4")->text(), c.stored);
    });
    EXPECT_EQ(shop.settingOr(QStringLiteral("背景"), QStringLiteral("<absent>")), c.stored);
  }
}

TEST(ReceiptSettings, PictureChooserShowsOrHidesTheMainWindowPicture) {
  Shop shop;
  TMAIN main(shop.app());
  QWidget* image = find<QWidget>(&main, QStringLiteral("Image1"));
  // Skipped where the main window has no Image1 widget.
  if (!image) GTEST_SKIP() << "the main window has no Image1 picture yet";
  QTemporaryDir dir;
  // A file named .jpg that holds text, so loading it as a picture fails.
  const QString notAPicture = dir.filePath(QStringLiteral("说明.jpg"));
  {
    QFile f(notAPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  // One shop and main window serve every row, so each row toggles the picture from the state the
  // previous row left: shown, hidden, shown again, then hidden when cancelled with the path
  // cleared.
  const std::vector<std::pair<std::optional<QString>, bool>> cases = {
      {QStringLiteral(YL_SOURCE_DIR "/data/image/001.jpg"), true},
      {notAPicture, false},
      {QStringLiteral(YL_SOURCE_DIR "/data/image/001.jpg"), true},
      {std::nullopt, false},  // cancelled with the path cleared
  };
  for (const auto& [chosen, shown] : cases) {
    SCOPED_TRACE(chosen.value_or("cancelled").toStdString());
    shop.dialogs().answerOpen(chosen);
    withWindow(shop, [&](Tdayinshezhi& w) {
      // For the cancelled row Edit4 is cleared first, since cancelling keeps whatever path the
      // field holds.
      if (!chosen) setText(find<QLineEdit>(&w, "Edit4"), QString());
      clickNamed(&w, "Button1");
    });
    EXPECT_EQ(!image->isHidden(), shown);
  }
}

TEST(ReceiptSettings, CashDrawerHelpOpensTheShippedDocument) {
  Shop shop;
  withWindow(shop, [](Tdayinshezhi& w) { clickNamed(&w, "BitBtn5"); });
  const QString name = QStringLiteral("设置开钱箱-打印后自动走纸设置方法.html");
  // The help file is opened through the shell from the shop's folder, and the next line checks
  // that the source tree ships it.
  ASSERT_EQ(shop.dialogs().shellOpened(), QStringList{shop.path(name)});
  EXPECT_TRUE(QFile::exists(QStringLiteral(YL_SOURCE_DIR "/data/files/") + name));
}

TEST(ReceiptSettings, TestPrintUsesTheChoicesOnScreenAndFitsItsPaper) {
  struct Case {
    int widthItem, marginItem;
    int paperMm;
    double leftMm;
    QString text;
  };
  const QString tail = QStringLiteral("MM宽度打印机可以正常打印！");
  // The 58 mm line starts with one space and the wider papers with three, so the expected text
  // differs only in those spaces and the width number.
  const std::vector<Case> cases = {
      {0, 1, 58, 4, " 恭喜！58" + tail},   {1, 1, 76, 4, "   恭喜！76" + tail},
      {2, 1, 80, 4, "   恭喜！80" + tail}, {3, 1, 120, 4, "   恭喜！120" + tail},
      {0, 0, 58, 2, " 恭喜！58" + tail},   {1, 0, 76, 2, "   恭喜！76" + tail},
      {2, 0, 80, 2, "   恭喜！80" + tail}, {3, 0, 120, 2, "   恭喜！120" + tail},
  };
  QTemporaryDir dir;
  for (const bool preview : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(QStringLiteral("%1 mm, margin %2%3")
                       .arg(c.paperMm)
                       .arg(c.leftMm)
                       .arg(preview ? ", preview" : "")
                       .toStdString());
      Shop shop;
      // Saved choices that differ from the screen: the test print follows the screen.
      shop.setting(QStringLiteral("宽度"), QStringLiteral("76"));
      shop.setting(QStringLiteral("份数"), QStringLiteral("3"));
      withWindow(shop, [&](Tdayinshezhi& w) {
        click(find<RadioGroup>(&w, "RadioGroup1")->button(c.widthItem));
        click(find<RadioGroup>(&w, "RadioGroup3")->button(c.marginItem));
        click(find<RadioGroup>(&w, "RadioGroup2")->button(preview ? 0 : 1));
        clickNamed(&w, "BitBtn3");
      });
      ASSERT_EQ(shop.printer().jobs().size(), 1u);
      const PrintJob& job = shop.printer().job(0);
      EXPECT_EQ(job.kind, preview ? PrintJob::Preview : PrintJob::Print);
      EXPECT_EQ(job.copies, 1);
      EXPECT_EQ(job.report.title(), "小票打印测试");
      EXPECT_EQ(job.report.paperWidth(), c.paperMm);
      EXPECT_EQ(job.report.leftMargin(), c.leftMm);
      EXPECT_EQ(shop.printer().texts(0), QStringList{c.text});
      EXPECT_EQ(shop.setting(QStringLiteral("宽度")), "76");  // nothing saved
      // Layout, pixel and PDF checks apply only to real prints; preview jobs stop after the job
      // checks.
      if (preview) continue;

      // One line inside the paper, and the same text in the PDF the printer would get.
      const ReportPage page = job.report.layout()[0];
      ASSERT_EQ(page.items.size(), 1u);
      EXPECT_EQ(page.items[0].lines, QStringList{c.text}) << "the text wrapped";
      // 203 px per inch over 25.4 mm per inch gives about 7.99 px per mm, so 58 mm paper renders
      // ceil(463.5) = 464 px wide.
      const QImage img = shop.printer().image(0, 0, 203);
      const double pxPerMm = 203 / 25.4;
      EXPECT_EQ(img.width(), int(std::ceil(c.paperMm * pxPerMm)));
      // The ink bounding box starts inverted, so if no pixel is dark, first stays past last and
      // the checks below fail.
      int first = img.width(), last = -1, top = img.height(), bottom = -1;
      for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
          if (qGray(img.pixel(x, y)) < 128) {
            first = std::min(first, x);
            last = std::max(last, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
          }
      // One pixel of tolerance is allowed for antialiasing. With a 4 mm margin the ink may start
      // no further left than int(31.97) - 1 = 30 px.
      EXPECT_GE(first, int(c.leftMm * pxPerMm) - 1);
      // The ink must end before a 2 mm right edge: on 58 mm paper that is int(56 × 7.99) + 1 = 448
      // px.
      EXPECT_LE(last, int((c.paperMm - 2) * pxPerMm) + 1);
      // An ink height above one line's height in pixels means the text was drawn on two lines.
      EXPECT_LE(bottom - top, page.items[0].lineMm * pxPerMm) << "drawn on more than one line";
      // Each PDF is named by paper and margin item so no case overwrites another's file.
      const QString pdf = dir.filePath(QStringLiteral("test%1-%2.pdf").arg(c.paperMm).arg(c.marginItem));
      ASSERT_TRUE(shop.printer().pdf(0, pdf));
      EXPECT_EQ(pdfText(pdf), c.text);
    }
  }
}

TEST(ReceiptSettings, EnterMovesAlongTheFields) {
  Shop shop;
  withWindow(shop, [](Tdayinshezhi& w) {
    // Each pair is the field that receives Enter and the widget that must take focus next.
    const std::vector<std::pair<const char*, QWidget*>> steps = {
        {"Edit1", find<QPlainTextEdit>(&w, "Memo1")},
        {"Memo1", find<QLineEdit>(&w, "Edit4")},
        {"Edit4", find<RadioGroup>(&w, "RadioGroup1")->button(0)},
        {"Memo2", find<QSpinBox>(&w, "RzSpinner1")},
    };
    for (const auto& [from, to] : steps) {
      QWidget* source = findControl(&w, from);
      source->setFocus();
      QTest::keyClick(source, Qt::Key_Return);
      QWidget* focused = QApplication::focusWidget();
      // A spinner's focus lands on its edit.
      EXPECT_TRUE(focused == to || (focused && focused->parentWidget() == to)) << from;
    }
    // Enter moves focus instead of inserting a newline into either memo.
    EXPECT_FALSE(find<QPlainTextEdit>(&w, "Memo1")->toPlainText().contains('\n'));
    EXPECT_FALSE(find<QPlainTextEdit>(&w, "Memo2")->toPlainText().contains('\n'));
    // Past the chain Enter presses no button: no picture chooser, no test print, no save.
    for (QWidget* field : {static_cast<QWidget*>(find<QSpinBox>(&w, "RzSpinner1")),
                           static_cast<QWidget*>(find<RadioGroup>(&w, "RadioGroup1")->button(0)),
                           static_cast<QWidget*>(find<RadioGroup>(&w, "RadioGroup2")->button(1)),
                           static_cast<QWidget*>(find<QCheckBox>(&w, "CheckBox2"))}) {
      field->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      EXPECT_TRUE(w.isVisible());
    }
  });
  // The dialog calls stay at one, and on failure all recorded texts are joined to show what else
  // came up. The last line checks that 背景 was never written, which a chooser click would have
  // done.
  EXPECT_EQ(shop.dialogs().calls().size(), 1u) << shop.dialogs().texts().join(" | ").toStdString();
  EXPECT_TRUE(shop.printer().jobs().empty());
  EXPECT_FALSE(shop.hasSetting(QStringLiteral("背景")));
}

TEST(ReceiptSettings, MarqueeKeepsAtMostTwoHundredFiftyCharacters) {
  Shop shop;
  withWindow(shop, [](Tdayinshezhi& w) {
    auto* memo = find<QPlainTextEdit>(&w, "Memo1");
    // 240 characters plus 20 typed would make 260, so only the first 10 typed ones may stay, for
    // 250.
    memo->setPlainText(QString(240, QChar(0x5E97)));
    memo->moveCursor(QTextCursor::End);
    typeText(memo, QString(20, QChar(0x7F8E)));
    EXPECT_EQ(memo->toPlainText().size(), 250);
  });
}

// The 250 are characters: one beyond U+FFFF typed as the 250th stays whole (two UTF-16 units),
// the next is refused, and the save names it as typed when the settings file cannot hold it.
TEST(ReceiptSettings, MarqueeCountsCharactersAndNeverKeepsHalfOfOne) {
  Shop shop;
  shop.setting(QStringLiteral("店铺名称"), QStringLiteral("老店"));
  // 249 characters leave room for exactly one more.
  const QString start(249, QChar(0x5E97));
  withWindow(shop, [&](Tdayinshezhi& w) {
    auto* memo = find<QPlainTextEdit>(&w, "Memo1");
    memo->setPlainText(start);
    memo->moveCursor(QTextCursor::End);
    // 𠮷 lies beyond U+FFFF, so it takes two UTF-16 units. As the 250th character it is kept whole,
    // giving 251 units, and 䶮 is refused.
    typeText(memo, QStringLiteral("𠮷䶮"));
    EXPECT_EQ(memo->toPlainText(), start + QStringLiteral("𠮷"));
    // A second character beyond U+FFFF is refused too, and never half-kept as a lone surrogate.
    typeText(memo, QStringLiteral("𬌗"));
    EXPECT_EQ(memo->toPlainText(), start + QStringLiteral("𠮷"));
    clickNamed(&w, "BitBtn1");
  });
  const auto messages = shop.dialogs().messages();
  ASSERT_EQ(messages.size(), 1u);
  // Saving is refused because the settings file cannot hold 𠮷, and the message names it by its
  // full code point.
  EXPECT_EQ(messages[0].text, "“广告语”中的“𠮷”（U+20BB7）无法保存到设置文件，请删去或换成其他字符！");
}

// A longer marquee stored by the shop appearance window opens and saves whole; only typing
// is limited.
TEST(ReceiptSettings, AStoredMarqueeOverTwoHundredFiftyCharactersIsKeptWhole) {
  Shop shop;
  // 261 characters, beyond what typing allows.
  const QString stored = QString(260, QChar(0x5E97)) + QStringLiteral("尾");
  shop.setting(QStringLiteral("广告语"), stored);
  withWindow(shop, [&](Tdayinshezhi& w) {
    auto* memo = find<QPlainTextEdit>(&w, "Memo1");
    EXPECT_EQ(memo->toPlainText(), stored);
    memo->moveCursor(QTextCursor::End);
    // The stored text is already over the limit, so any typed character is refused.
    typeText(memo, QStringLiteral("多"));  // no room: refused
    EXPECT_EQ(memo->toPlainText(), stored);
    clickNamed(&w, QStringLiteral("BitBtn1"));
  });
  // The save writes the stored marquee back whole, not cut to 250.
  EXPECT_EQ(shop.setting(QStringLiteral("广告语")), stored);
}
