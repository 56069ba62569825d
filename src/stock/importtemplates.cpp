/*
 * Defines the headings of the three imports and writes each as a template workbook whose single
 * row holds those headings. writeImportTemplates chains the three writes with &&, so it stops at
 * the first failure: files before it stay written, files after it are not attempted, and `error`
 * holds what writeXls reported.
 */
#include "stock/importtemplates.h"

#include <QDir>

#include "platform/xlswriter.h"

namespace yl {

QStringList priceListImportHeadings() {
  return {QStringLiteral("服务项目"),
          QStringLiteral("服务项目拼音"),
          QStringLiteral("快捷编号"),
          QStringLiteral("价格"),
          QStringLiteral("支持计次消费"),
          QStringLiteral("折算次数"),
          QStringLiteral("储值消费技师提成百分比"),
          QStringLiteral("储值消费助理提成百分比"),
          QStringLiteral("计次消费技师提成金额"),
          QStringLiteral("计次消费助理提成金额")};
}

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

bool writeTemplate(const QString& file, const QStringList& headings, QString* error) {
  XlsSheet sheet;
  sheet.name = QStringLiteral("sheet1");
  std::vector<QVariant> row;
  for (const QString& h : headings) {
    // Each heading is one cell of the row. Worked widths: "价格" has 2 characters, 14 x 2 + 16 = 44,
    // raised to 80; "储值消费技师提成百分比" has 11, 14 x 11 + 16 = 170.
    row.emplace_back(h);
    // Wide enough for the heading: about 14 pixels a character, at least 80.
    sheet.columnWidths.push_back(std::max(80, 14 * static_cast<int>(h.size()) + 16));
  }
  sheet.rows.push_back(std::move(row));
  return writeXls(file, {sheet}, error);
}

}  // namespace

bool writeImportTemplates(const QString& folder, QString* error) {
  const QDir dir(folder);
  // filePath() joins the folder and the file name; the same `error` is passed to each write.
  return writeTemplate(dir.filePath(QStringLiteral("服务项目.xls")), priceListImportHeadings(), error) &&
         writeTemplate(dir.filePath(QStringLiteral("储值会员档案.xls")), storedValueMemberImportHeadings(),
                       error) &&
         writeTemplate(dir.filePath(QStringLiteral("计次会员档案.xls")), countCardMemberImportHeadings(),
                       error);
}

}  // namespace yl
