#include "members/memberimports.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "members/cards.h"
#include "members/memberfile.h"
#include "platform/app.h"

namespace yl {

namespace {

const QString kInsert = QStringLiteral(
    "insert into \"会员信息\" (\"会员卡号\", \"会员姓名\", \"身份证号\", \"联系电话\", \"地址\", "
    "\"会员类型\", "
    "\"折扣\", \"商品折扣\", \"卡内金额\", \"密码\", \"起用日期\") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

ImportSpec memberSpec() {
  ImportSpec s;
  s.keyHeading = QStringLiteral("会员卡号");
  s.skipHeading = QStringLiteral("会员卡号");
  s.existingKeySql = QStringLiteral("select 1 from \"会员信息\" where \"会员卡号\" = ?");
  s.duplicateBefore = QStringLiteral("请您认真核对，表格中会员卡号重复的是：");
  s.duplicateAfter = QStringLiteral("请把重复的删除，只保留一个，保证卡号没有重复，然后重新导入。");
  s.existingBefore = QStringLiteral("请您认真核对，表格中会员卡号在软件中已经存在的是：");
  s.existingAfter =
      QStringLiteral("请把重复的删除，保证表格里的卡号跟软件原有的会员卡号没有重复，然后重新导入。");
  // A lost card number can never be used (every use refuses it), so no member is made under it.
  s.refusedKeys = {{QStringLiteral("select 1 from \"挂失记录\" where \"旧卡号\" = ?"),
                    QStringLiteral("请您认真核对，表格中会员卡号已经挂失的是："),
                    QStringLiteral("挂失的卡号不能再使用，请把这些行删除或者换成新的卡号，然后重新导入。")}};
  s.success = QStringLiteral("从EXCEL批量导入会员档案成功!");
  s.insertSql = kInsert;
  return s;
}

// A discount in tenths: empty is 10 (none); outside 0 < d <= 10 the row is refused.
double discountCell(const ImportRow& r, const QString& heading) {
  const double d = r.number(heading, 10);
  if (d <= 0 || d > 10)
    throw ImportCellError(QStringLiteral("第%1行“%2”必须大于0或者小于等于10，表格中却是：%3")
                              .arg(r.line())
                              .arg(heading, r.trimmed(heading)));
  return d;
}

}  // namespace

QStringList storedValueMemberImportHeadings() {
  return {QStringLiteral("会员卡号"),     QStringLiteral("会员姓名"),     QStringLiteral("身份证号"),
          QStringLiteral("联系电话"),     QStringLiteral("地址"),         QStringLiteral("会员类型"),
          QStringLiteral("前台营业折扣"), QStringLiteral("商品销售折扣"), QStringLiteral("卡内金额"),
          QStringLiteral("密码")};
}

QStringList countCardMemberImportHeadings() {
  return {QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("身份证号"),
          QStringLiteral("联系电话"), QStringLiteral("地址"),     QStringLiteral("卡内次数"),
          QStringLiteral("密码")};
}

namespace {

// One member row of either workbook: a count card's type is fixed and it has no discounts
// (10, none); its balance is a number of visits (卡内次数).
ImportSpec memberImportSpec(const Clock& clock, bool countCard) {
  ImportSpec s = memberSpec();
  s.headings = countCard ? countCardMemberImportHeadings() : storedValueMemberImportHeadings();
  // A stored-value row typed 计次会员 makes a count card too: its 卡内金额 is uses, which keep
  // their decimals; a balance of money is kept to the fen like every amount on a card.
  s.rowValues = [&clock, countCard](const ImportRow& r) -> Values {
    const QString type = countCard ? kCountCardType : r.trimmed(QStringLiteral("会员类型"));
    const double balance = r.number(countCard ? QStringLiteral("卡内次数") : QStringLiteral("卡内金额"), 0);
    return {r.trimmed(QStringLiteral("会员卡号")),
            r.trimmed(QStringLiteral("会员姓名")),
            r.trimmed(QStringLiteral("身份证号")),
            r.trimmed(QStringLiteral("联系电话")),
            r.trimmed(QStringLiteral("地址")),
            type,
            countCard ? 10.0 : discountCell(r, QStringLiteral("前台营业折扣")),
            countCard ? 10.0 : discountCell(r, QStringLiteral("商品销售折扣")),
            cardFigure(balance, isCountCardType(type)),
            r.trimmed(QStringLiteral("密码")),
            isoDate(clock.today())};
  };
  return s;
}

}  // namespace

ImportSpec storedValueMemberImportSpec(const Clock& clock) {
  return memberImportSpec(clock, false);
}

ImportSpec countCardMemberImportSpec(const Clock& clock) {
  return memberImportSpec(clock, true);
}

namespace {

QString explanation(const char* workbook) {
  return QStringLiteral(
             "1、本功能可以把EXCEL表格里的会员档案批量导入到软件中。\n"
             "2、EXCEL表格必须按照软件所在目录下的“%1”表格的格式填写，"
             "列标题不能修改，并保存为EXCEL97-2003格式（.xls）。\n"
             "3、如果导入的数据很多，可能需要几分钟的时间，请耐心等待，"
             "直到出现导入成功的提示。")
      .arg(QString::fromUtf8(workbook));
}

}  // namespace

Tdaoru::Tdaoru(App& app, QWidget* parent)
    : ExcelImportWindow(app, caption(), explanation("储值会员档案.xls"),
                        storedValueMemberImportSpec(app.clock()), parent) {
  setObjectName(QStringLiteral("Tdaoru"));
}

Tdaorujici::Tdaorujici(App& app, QWidget* parent)
    : ExcelImportWindow(app, caption(), explanation("计次会员档案.xls"),
                        countCardMemberImportSpec(app.clock()), parent) {
  setObjectName(QStringLiteral("Tdaorujici"));
}

bool openStoredValueMemberImport(App& app) {
  Tdaoru& dlg = app.form<Tdaoru>();
  app.dialogs().exec(dlg);
  return dlg.Imported;
}

bool openCountCardMemberImport(App& app) {
  Tdaorujici& dlg = app.form<Tdaorujici>();
  app.dialogs().exec(dlg);
  return dlg.Imported;
}

}  // namespace yl
