// The member imports: both kinds from a workbook made by a spreadsheet program, and the
// refusals that leave the shop as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/importtemplates.h"
#include "core/filewrite.h"
#include "members/chongzhifrm.h"
#include "members/memberhelpers.h"
#include "members/memberimports.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xinkafafangfrm.h"
#include "platform/datagrid.h"
#include "platform/xlswriter.h"
#include "support/handmadexls.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

// Sheets clean, dup, exists, textbalance, baddiscount, blankkey (stored value) and count.
const QString kFixture = QStringLiteral(YL_SOURCE_DIR "/tests/data/member_import.xls");

template <class W>
QString runImport(Shop& shop, bool (*open)(App&), const QString& file, const QString& sheet, bool* imported) {
  QString shownTitle;
  shop.dialogs().onExec<W>([&](W& w) {
    shownTitle = w.windowTitle();
    setText(w.Edit1, file);
    w.Edit2->setText(sheet);
    clickNamed(&w, QStringLiteral("BitBtn3"));
  });
  *imported = open(shop.app());
  return shownTitle;
}

bool storedValue(Shop& shop, const QString& file, const QString& sheet) {
  bool imported = false;
  EXPECT_EQ(runImport<Tdaoru>(shop, openStoredValueMemberImport, file, sheet, &imported),
            u8("批量导入储值会员档案"));
  return imported;
}

bool countCards(Shop& shop, const QString& file, const QString& sheet) {
  bool imported = false;
  EXPECT_EQ(runImport<Tdaorujici>(shop, openCountCardMemberImport, file, sheet, &imported),
            u8("批量导入计次会员档案"));
  return imported;
}

QSqlRecord member(Shop& shop, const char* card) {
  const auto r =
      rows(shop.db(), QStringLiteral("select * from \"会员信息\" where \"会员卡号\" = ?"), {u8(card)});
  EXPECT_EQ(r.size(), 1u) << card;
  return r.empty() ? QSqlRecord() : r.front();
}

// A workbook written here, for cells a spreadsheet program would trim on the way in.
QString writeSheet(const QTemporaryDir& dir, const std::vector<std::vector<QVariant>>& rows) {
  XlsSheet sheet;
  sheet.name = QStringLiteral("sheet1");
  std::vector<QVariant> head;
  for (const QString& h : storedValueMemberImportHeadings()) head.emplace_back(h);
  sheet.rows.push_back(head);
  for (const auto& r : rows) sheet.rows.push_back(r);
  const QString file = dir.filePath(QStringLiteral("members.xls"));
  EXPECT_TRUE(writeXls(file, {sheet}));
  return file;
}

}  // namespace

TEST(MemberImport, StoredValueSheetImportsEveryCardWithItsDefaults) {
  Shop shop;
  shop.dialogs().setStrict(true);
  const int takings = countAll(shop.db(), "收款记录");
  EXPECT_TRUE(storedValue(shop, kFixture, QStringLiteral("clean")));
  expectMessages(shop.dialogs(), {u8("从EXCEL批量导入会员档案成功!")});
  ASSERT_EQ(countAll(shop.db(), "会员信息"), 3);
  const QSqlRecord a = member(shop, "V100");
  EXPECT_EQ(a.value(u8("会员姓名")).toString(), u8("张一"));
  EXPECT_EQ(a.value(u8("联系电话")).toString(), "13800000001");
  EXPECT_EQ(a.value(u8("会员类型")).toString(), u8("金卡"));
  EXPECT_DOUBLE_EQ(a.value(u8("折扣")).toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(a.value(u8("卡内金额")).toDouble(), 200);
  EXPECT_EQ(a.value(u8("密码")).toString(), "Pw1");
  EXPECT_EQ(a.value(u8("起用日期")).toString(), "2026-12-12");
  EXPECT_DOUBLE_EQ(a.value(u8("积分")).toDouble(), 0);
  const QSqlRecord b = member(shop, "V101");  // empty cells: no discount, no balance
  EXPECT_DOUBLE_EQ(b.value(u8("折扣")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(b.value(u8("商品折扣")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(b.value(u8("卡内金额")).toDouble(), 0);
  const QSqlRecord c = member(shop, "V102");  // the sheet's type decides: a count card
  EXPECT_EQ(c.value(u8("会员类型")).toString(), u8("计次会员"));
  EXPECT_DOUBLE_EQ(c.value(u8("卡内金额")).toDouble(), 12);
  // No journal: an imported balance was not taken in today.
  EXPECT_EQ(countAll(shop.db(), "收款记录"), takings);
  EXPECT_EQ(countAll(shop.db(), "充值记录"), 0);
}

TEST(MemberImport, CountCardSheetImportsUsesAsCountCards) {
  Shop shop;
  shop.dialogs().setStrict(true);
  EXPECT_TRUE(countCards(shop, kFixture, QStringLiteral("count")));
  const QSqlRecord a = member(shop, "C100");
  EXPECT_EQ(a.value(u8("会员类型")).toString(), u8("计次会员"));
  EXPECT_DOUBLE_EQ(a.value(u8("卡内金额")).toDouble(), 10);
  EXPECT_DOUBLE_EQ(a.value(u8("折扣")).toDouble(), 10);
  EXPECT_EQ(a.value(u8("地址")).toString(), u8("南京路"));
  EXPECT_DOUBLE_EQ(member(shop, "C101").value(u8("卡内金额")).toDouble(), 0);
}

TEST(MemberImport, RefusedSheetsWriteNothing) {
  struct Case {
    const char* sheet;
    const char* message;
  };
  const Case cases[] = {
      {"dup",
       "请您认真核对，表格中会员卡号重复的是：V1。请把重复的删除，只保留一个，保证卡号没有重复，然后重新导入"
       "。"},
      {"exists",
       "请您认真核对，表格中会员卡号在软件中已经存在的是：V001。请把重复的删除，保证表格里的卡号跟软件原有的"
       "会员卡号"
       "没有重复，然后重新导入。"},
      {"textbalance", "第3行“卡内金额”应当是数字，表格中却是：十元"},
      {"baddiscount", "第3行“前台营业折扣”必须大于0或者小于等于10，表格中却是：12"},
  };
  for (const Case& c : cases) {
    Shop shop;
    Seed seed{shop.db()};
    seed.member({.card = "V001"});
    EXPECT_FALSE(storedValue(shop, kFixture, u8(c.sheet))) << c.sheet;
    expectMessages(shop.dialogs(), {u8(c.message)});
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 1) << c.sheet;
  }
}

TEST(MemberImport, KeysAreComparedTrimmedAndBlankKeysAreSkipped) {
  QTemporaryDir dir;
  {
    // " V7 " and "V7" are one card: refused, listed once as first written.
    Shop shop;
    const QString file = writeSheet(dir, {{" V7 ", u8("甲")}, {"V8", u8("乙")}, {"V7", u8("丙")}});
    EXPECT_FALSE(storedValue(shop, file, QString()));
    expectMessages(shop.dialogs(),
                   {u8("请您认真核对，表格中会员卡号重复的是： V7 。请把重复的删除，只保留一个，保证卡号"
                       "没有重复，然后重新导入。")});
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 0);
  }
  {
    // ASCII letter case is ignored, as everywhere in the shop: "v8" and "V8" are one card.
    Shop shop;
    const QString file = writeSheet(dir, {{"v8", u8("甲")}, {"V8", u8("乙")}});
    EXPECT_FALSE(storedValue(shop, file, QString()));
    expectMessages(shop.dialogs(),
                   {u8("请您认真核对，表格中会员卡号重复的是：v8。请把重复的删除，只保留一个，保证卡号"
                       "没有重复，然后重新导入。")});
  }
  {
    // Full-width letters are not folded: "ａ01" and "Ａ01" are two cards, as card issue holds
    // them; names with characters beyond U+FFFF are stored whole.
    Shop shop;
    const QString file = writeSheet(dir, {{u8("ａ01"), u8("𠮷田")}, {u8("Ａ01"), u8("䶮𬌗")}});
    EXPECT_TRUE(storedValue(shop, file, QString()));
    EXPECT_EQ(member(shop, "ａ01").value("会员姓名").toString(), u8("𠮷田"));
    EXPECT_EQ(member(shop, "Ａ01").value("会员姓名").toString(), u8("䶮𬌗"));
  }
  {
    // A card with blanks is found by its trimmed number and listed as written.
    Shop shop;
    Seed seed{shop.db()};
    seed.member({.card = "V7"});
    const QString file = writeSheet(dir, {{" V7 ", u8("甲")}});
    EXPECT_FALSE(storedValue(shop, file, QString()));
    expectMessages(shop.dialogs(),
                   {u8("请您认真核对，表格中会员卡号在软件中已经存在的是： V7 。请把重复的删除，保证表格里的"
                       "卡号跟软件原有的会员卡号没有重复，然后重新导入。")});
  }
  {
    // Rows whose card is empty or blanks are skipped; the card is stored trimmed.
    Shop shop;
    const QString file = writeSheet(
        dir, {{" V9 ", u8("甲")}, {"   ", u8("无卡号")}, {QString(), u8("也无")}, {"   ", u8("再无")}});
    EXPECT_TRUE(storedValue(shop, file, QString()));
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 1);
    member(shop, "V9");
  }
  {
    Shop shop;
    EXPECT_TRUE(storedValue(shop, kFixture, QStringLiteral("blankkey")));
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 2);
  }
}

TEST(MemberImport, TheTemplatesBesideTheProgramCarryTheHeadings) {
  QTemporaryDir dir;
  ASSERT_TRUE(writeImportTemplates(dir.path()));
  Shop shop;
  // A template filled in with nothing imports nothing and refuses nothing.
  EXPECT_TRUE(storedValue(shop, dir.filePath(u8("储值会员档案.xls")), QString()));
  EXPECT_TRUE(countCards(shop, dir.filePath(u8("计次会员档案.xls")), QString()));
  EXPECT_EQ(countAll(shop.db(), "会员信息"), 0);
}

TEST(MemberImport, BothOpenFromTheCardIssueMenuButton) {
  MainWindowFixture f;
  ASSERT_TRUE(f.clickItem(QStringLiteral("N30")));
  auto& issue = f.app().form<Txinkafafang>();
  QStringList opened, explanations;
  f.dialogs().onExec<Tdaoru>([&](Tdaoru& w) {
    opened << w.windowTitle();
    explanations << w.Label1->text();
  });
  f.dialogs().onExec<Tdaorujici>([&](Tdaorujici& w) {
    opened << w.windowTitle();
    explanations << w.Label1->text();
  });
  triggerMenuItem(&issue, u8("导入储值会员档案"));
  triggerMenuItem(&issue, u8("导入计次会员档案"));
  EXPECT_EQ(opened, QStringList({u8("批量导入储值会员档案"), u8("批量导入计次会员档案")}));
  // Three numbered points, as in the price-list import: what is imported, the template
  // beside the program to follow, and the wait for the success notice.
  ASSERT_EQ(explanations.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QStringList points = explanations[i].split(QLatin1Char('\n'));
    ASSERT_EQ(points.size(), 3) << explanations[i].toStdString();
    for (int p = 0; p < 3; ++p) EXPECT_TRUE(points[p].startsWith(QStringLiteral("%1、").arg(p + 1)));
    EXPECT_TRUE(points[0].contains(u8("会员档案")));
    EXPECT_TRUE(points[1].contains(i == 0 ? u8("“储值会员档案.xls”") : u8("“计次会员档案.xls”")));
    EXPECT_TRUE(points[2].contains(u8("请耐心等待")));
  }

  // An open member list shows the imported cards as soon as the import is done.
  ASSERT_TRUE(f.clickItem(QStringLiteral("N14")));
  auto* list = f.child<Txinhuiyuan>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->DBGridEh1->rowCount(), 0);
  f.dialogs().onExec<Tdaorujici>([&](Tdaorujici& w) {
    setText(w.Edit1, kFixture);
    w.Edit2->setText(QStringLiteral("count"));
    clickNamed(&w, QStringLiteral("BitBtn3"));
  });
  triggerMenuItem(&issue, u8("导入计次会员档案"));
  EXPECT_EQ(gridColumn(list->DBGridEh1, u8("会员卡号")), QStringList({"C100", "C101"}));
}

// An ID number typed into the sheet as a number comes in as the sheet shows it, with no
// digit it never held; texts left empty are stored as empty texts, not as no value; a balance
// below the fen is kept to the fen (uses keep their decimals), so a recharge afterwards
// leaves a balance that is the old one plus the charge journalled.
TEST(MemberImport, NumbersAsTheSheetShowsThemEmptyTextsAndBalancesToTheFen) {
  QTemporaryDir dir;
  MainWindowFixture f;
  // 会员卡号, 会员姓名, 身份证号, 联系电话, 地址, 会员类型, 前台营业折扣, 商品销售折扣, 卡内金额, 密码
  const QString file = writeSheet(dir, {{"V1", u8("张一"), 110101199001011234.0, 13800138000.0, QVariant(),
                                         u8("金卡"), 9.5, QVariant(), 0.005, QVariant()},
                                        {"V2", QVariant(), QString(), QVariant(), QVariant(), QVariant(),
                                         QVariant(), QVariant(), -3.456, QVariant()},
                                        {"V3", u8("王三"), QVariant(), QVariant(), QVariant(), u8("计次会员"),
                                         QVariant(), QVariant(), 2.125, QVariant()}});
  EXPECT_TRUE(storedValue(f.shop, file, QString()));
  expectMessages(f.dialogs(), {u8("从EXCEL批量导入会员档案成功!")});
  EXPECT_EQ(member(f.shop, "V1").value(u8("身份证号")).toString(), "110101199001011000");
  EXPECT_EQ(member(f.shop, "V1").value(u8("联系电话")).toString(), "13800138000");
  const std::pair<const char*, double> balances[] = {{"V1", 0.01}, {"V2", -3.46}, {"V3", 2.125}};
  for (const auto& [card, balance] : balances)
    EXPECT_EQ(member(f.shop, card).value(u8("卡内金额")).toDouble(), balance) << card;
  for (const char* column : {"会员姓名", "身份证号", "联系电话", "地址", "会员类型", "密码"}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(value(f.shop.db(),
                    QStringLiteral("select count(*) from \"会员信息\" where \"%1\" is null").arg(u8(column)))
                  .toInt(),
              0);
  }
  const QSqlRecord v2 = member(f.shop, "V2");
  for (const char* column : {"会员姓名", "身份证号", "联系电话", "地址", "会员类型", "密码"})
    EXPECT_EQ(v2.value(u8(column)), QVariant(QStringLiteral(""))) << column;

  // A recharge of 100 on the imported card: the new balance is the old one plus the charge.
  f.dialogs().setStrict(true);
  f.dialogs().onExec<Tchongzhi>([&](Tchongzhi& w) {
    QApplication::setActiveWindow(&w);
    auto* card = find<QLineEdit>(&w, QStringLiteral("Edit2"));
    setText(card, QStringLiteral("V1"));
    pressEnter(card);
    EXPECT_EQ(find<QLineEdit>(&w, QStringLiteral("Edit8"))->text(), "0.01");
    setText(find<QLineEdit>(&w, QStringLiteral("Edit4")), QStringLiteral("100"));
    setText(find<QLineEdit>(&w, QStringLiteral("Edit5")), QStringLiteral("100"));
    f.dialogs().answer(false);  // no receipt
    clickNamed(&w, QStringLiteral("BitBtn4"));
  });
  ASSERT_TRUE(f.clickItem(QStringLiteral("N15")));
  EXPECT_EQ(member(f.shop, "V1").value(u8("卡内金额")).toDouble(), 100.01);
  EXPECT_EQ(
      value(f.shop.db(), QStringLiteral("select \"充值金额\" from \"充值记录\" where \"会员卡号\" = 'V1'"))
          .toDouble(),
      100.0);
}

namespace {

// Workbooks saved by spreadsheet programs (see tests/platform/xlsreader_test.cpp for what
// each sheet holds).
QString savedBy(const char* name) {
  return QStringLiteral(YL_SOURCE_DIR "/tests/data/") + QString::fromUtf8(name);
}

}  // namespace

TEST(MemberImport, FormulasRichAndLongTextImportAsTheSheetShowsThem) {
  const QString longAddress = QString(u8("长街")).repeated(2600) + u8("尾");
  struct Member {
    const char *card, *name, *phone;
    QString address;
    const char *type, *password;
    double discount, goodsDiscount, balance;
  };
  struct Case {
    const char* file;
    std::vector<Member> members;
  };
  const Case cases[] = {
      {"libreoffice_cells.xls",
       {{"1001", "张一", "13800138000", u8("某某市北城区795号"), "金卡", "Pw1", 8.5, 10, 200},
        {"1002", "李四", "", longAddress, "银卡", "", 9, 9.5, 240},
        {"A0009", "王五", "", u8("Abc北城区"), "", "", 10, 10, -3.25}}},
      {"gnumeric_cells.xls",
       {{"1001", "张一", "13800138000", u8("某某市北城区795号"), "金卡", "Pw1", 8.5, 10, 200},
        {"1002", "李四", "", u8("Abc北城区"), "银卡", "", 9, 9.5, 240},
        {"A0009", "王五", "", QString(), "", "", 10, 10, -3.25}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Shop shop;
    shop.dialogs().setStrict(true);
    EXPECT_TRUE(storedValue(shop, savedBy(c.file), QStringLiteral("sheet1")));
    expectMessages(shop.dialogs(), {u8("从EXCEL批量导入会员档案成功!")});
    ASSERT_EQ(countAll(shop.db(), "会员信息"), 3);
    for (const Member& m : c.members) {
      SCOPED_TRACE(m.card);
      const QSqlRecord r = member(shop, m.card);
      EXPECT_EQ(r.value(u8("会员姓名")).toString(), u8(m.name));
      EXPECT_EQ(r.value(u8("身份证号")).toString(), QString());  // an empty text, ="" too
      EXPECT_EQ(r.value(u8("联系电话")).toString(), u8(m.phone));
      EXPECT_EQ(r.value(u8("地址")).toString(), m.address);
      EXPECT_EQ(r.value(u8("会员类型")).toString(), u8(m.type));
      EXPECT_EQ(r.value(u8("密码")).toString(), u8(m.password));
      EXPECT_DOUBLE_EQ(r.value(u8("折扣")).toDouble(), m.discount);
      EXPECT_DOUBLE_EQ(r.value(u8("商品折扣")).toDouble(), m.goodsDiscount);
      EXPECT_DOUBLE_EQ(r.value(u8("卡内金额")).toDouble(), m.balance);
    }
  }
  {
    // Uses worked out by a formula (=5*2).
    Shop shop;
    EXPECT_TRUE(countCards(shop, savedBy("gnumeric_cells.xls"), u8("计次")));
    EXPECT_DOUBLE_EQ(member(shop, "C1").value(u8("卡内金额")).toDouble(), 10);
    EXPECT_EQ(member(shop, "C1").value(u8("密码")).toString(), "p1");
    EXPECT_DOUBLE_EQ(member(shop, "C2").value(u8("卡内金额")).toDouble(), 0);
  }
}

// A workbook whose shared-string table counts no strings and continues a name and an address
// over record ends (an empty record between, the character width switching) imports them
// whole, as the bytes hold them; a text that cannot be stored as it is is refused, never
// changed.
TEST(MemberImport, TextsContinuedOverRecordsImportWhole) {
  using test::le16, test::narrowChars, test::sstString, test::wideChars;
  const QString name = u8("王𠮷");  // 𠮷: two UTF-16 halves, one in each record
  const QString address = u8("No. 5 Lake Road, 湖滨路5号");
  QByteArray table = test::le32(0) + test::le32(0);  // counts left at 0
  for (const QString& h : storedValueMemberImportHeadings()) table += sstString(h);
  table += sstString("V1") + le16(3) + QByteArray(1, '\1') + wideChars(name.left(2));
  const QByteArray rest = QByteArray(1, '\1') + wideChars(name.mid(2)) +
                          le16(static_cast<quint16>(address.size())) + QByteArray(1, '\0') +
                          narrowChars(address.left(17));
  const QByteArray last = QByteArray(1, '\1') + wideChars(address.mid(17));
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("members.xls"));
  ASSERT_TRUE(
      writeFileWhole(file, test::handMadeWorkbook("sheet1", {table, QByteArray(), rest, last},
                                                  {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11, -1, -1, 12}})));
  Shop shop;
  shop.dialogs().setStrict(true);
  EXPECT_TRUE(storedValue(shop, file, QString()));
  expectMessages(shop.dialogs(), {u8("从EXCEL批量导入会员档案成功!")});
  const QSqlRecord r = member(shop, "V1");
  EXPECT_EQ(r.value(u8("会员姓名")).toString(), name);
  EXPECT_EQ(r.value(u8("地址")).toString(), address);

  // A name holding only the first half of 𠮷 (cut off by the program that saved it) would be
  // stored changed, merged with the character after it: it is refused, naming the line.
  QByteArray halved = test::le32(0) + test::le32(0);
  for (const QString& h : storedValueMemberImportHeadings()) halved += sstString(h);
  halved += sstString("V2") + sstString(name.left(2) + u8("祥"));
  ASSERT_TRUE(writeFileWhole(
      file, test::handMadeWorkbook("sheet1", {halved}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11}})));
  EXPECT_FALSE(storedValue(shop, file, QString()));
  expectMessages(shop.dialogs(), {u8("第2行“会员姓名”中有一个残缺的字符，无法导入！请改正表格后重新导入。")});
  EXPECT_EQ(countAll(shop.db(), "会员信息"), 1);
}

TEST(MemberImport, ErrorValuesAndBooleansAreRefusedNamingTheLine) {
  struct Case {
    const char* file;
    const char* sheet;
    const char* message;
  };
  const Case cases[] = {
      {"libreoffice_cells.xls", "NA余额", "第2行“卡内金额”应当是数字，表格中却是：#N/A"},
      {"libreoffice_cells.xls", "除零", "第2行“卡内金额”应当是数字，表格中却是：#DIV/0!"},
      {"libreoffice_cells.xls", "逻辑折扣", "第2行“前台营业折扣”应当是数字，表格中却是：TRUE"},
      {"gnumeric_cells.xls", "逻辑余额", "第2行“卡内金额”应当是数字，表格中却是：TRUE"},
      {"gnumeric_cells.xls", "NA折扣", "第2行“前台营业折扣”应当是数字，表格中却是：#N/A"},
      {"gnumeric_cells.xls", "姓名错误", "第2行“会员姓名”是错误值#N/A，无法导入！请改正表格后重新导入。"},
      // A card number that cannot be read: the row is neither skipped nor imported.
      {"libreoffice_cells.xls", "卡号错误",
       "第3行“会员卡号”是错误值#VALUE!，无法导入！请改正表格后重新导入。"},
      {"gnumeric_cells.xls", "卡号错误", "第4行“会员卡号”是错误值#DIV/0!，无法导入！请改正表格后重新导入。"},
      {"libreoffice_password.xls", "sheet1",
       "EXCEL文件“libreoffice_password.xls”设置了密码保护，无法读取！请取消密码后重新导入。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.sheet);
    Shop shop;
    EXPECT_FALSE(storedValue(shop, savedBy(c.file), u8(c.sheet)));
    expectMessages(shop.dialogs(), {u8(c.message)});
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 0);
  }
}

TEST(MemberImport, ThreeThousandRowsAndAFarCellImportWhole) {
  {
    Shop shop;
    EXPECT_TRUE(storedValue(shop, savedBy("gnumeric_3000.xls"), QStringLiteral("sheet1")));
    const auto all = rows(
        shop.db(), QStringLiteral("select \"会员卡号\", \"地址\", \"卡内金额\" from \"会员信息\" order by "
                                  "\"会员卡号\""));
    ASSERT_EQ(all.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
      const QSqlRecord& r = all[static_cast<size_t>(i)];
      ASSERT_EQ(r.value(0).toString(), QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')));
      ASSERT_EQ(r.value(1).toString(), u8("某某市北城区%1号").arg(i + 1)) << i;
      ASSERT_DOUBLE_EQ(r.value(2).toDouble(), i % 3 ? i + 0.5 : 0) << i;
    }
  }
  {
    // One stray cell at IV65536 under no heading: the one member is imported.
    Shop shop;
    EXPECT_TRUE(storedValue(shop, savedBy("libreoffice_cells.xls"), u8("远处")));
    EXPECT_EQ(countAll(shop.db(), "会员信息"), 1);
    EXPECT_EQ(member(shop, "F1").value(u8("会员姓名")).toString(), u8("远"));
  }
}

// A card number reported lost can never be used, so no member is imported under it: the rows
// are refused naming it, as the card issue refuses it, and nothing is written.
TEST(MemberImport, ALostCardNumberIsRefusedNamingIt) {
  QTemporaryDir dir;
  Shop shop;
  Seed seed{shop.db()};
  seed.member({.card = "L1"});
  seed.replaceCard({.oldCard = "L1", .newCard = "L1-new"});  // L1's member now holds L1-new
  const int before = countAll(shop.db(), "会员信息");
  const QString file = writeSheet(dir, {{"V8", u8("乙")}, {" l1 ", u8("甲")}});
  EXPECT_FALSE(storedValue(shop, file, QString()));
  expectMessages(shop.dialogs(),
                 {u8("请您认真核对，表格中会员卡号已经挂失的是： l1 。挂失的卡号不能再使用，请把这些行"
                     "删除或者换成新的卡号，然后重新导入。")});
  EXPECT_EQ(countAll(shop.db(), "会员信息"), before);
}
