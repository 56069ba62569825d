/*
 * Describes the price-list workbook import as an ImportSpec for the shared importer. It gives the
 * column headings, and the quick number as the key that is checked for repeats within the sheet
 * and against the 编号 already stored. It also gives the messages around those repeats, the insert,
 * and the mapping of one row to its values.
 */
#include "stock/pricelistimport.h"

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

ImportSpec priceListImportSpec() {
  ImportSpec s;
  s.headings = priceListImportHeadings();
  s.keyHeading = QStringLiteral("快捷编号");
  s.skipHeading = QStringLiteral("服务项目");
  s.existingKeySql = QStringLiteral("select 1 from \"服装类型\" where \"编号\" = ?");
  s.duplicateBefore = QStringLiteral("请您认真核对，表格中快捷编号重复的是：");
  s.duplicateAfter = QStringLiteral("请把重复的删除，只保留一个，保证快捷编号没有重复，然后重新导入。");
  s.existingBefore = QStringLiteral("请您认真核对，表格中快捷编号在软件中已经存在的是：");
  s.existingAfter =
      QStringLiteral("请把重复的删除，保证表格里的快捷编号跟软件原有的快捷编号没有重复，然后重新导入。");
  s.success = QStringLiteral("从EXCEL批量导入服务项目-价格成功!");
  s.insertSql = QStringLiteral(
      "insert into \"服装类型\" (\"储值消费技师提成\", \"储值消费助理提成\", \"计次消费技师提成\", "
      "\"计次消费助理提成\","
      " \"支持计次\", \"折算次数\", \"类型拼音\", \"编号\", \"服装类型\", \"价格\", \"享受折扣\")"
      " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The price and the commissions are kept to the fen, as the new-item window keeps them;
  // 折算次数 counts uses and keeps its decimals.
  s.rowValues = [](const ImportRow& r) -> Values {
    // Only a cell that reads exactly 是 after trimming turns the count card on. Any other text,
    // including an empty cell, stores 不支持.
    const bool countCard = r.trimmed(QStringLiteral("支持计次消费")) == QStringLiteral("是");
    // The 11 values follow the insert's column order. The 服务项目 heading fills the 服装类型 column, and
    // every imported item gets 享受折扣 set on.
    return {r.money(QStringLiteral("储值消费技师提成百分比"), 0),
            r.money(QStringLiteral("储值消费助理提成百分比"), 0),
            r.money(QStringLiteral("计次消费技师提成金额"), 0),
            r.money(QStringLiteral("计次消费助理提成金额"), 0),
            countCard ? QStringLiteral("是") : QStringLiteral("不支持"),
            r.number(QStringLiteral("折算次数"), 0),
            r.text(QStringLiteral("服务项目拼音")),
            r.text(QStringLiteral("快捷编号")),
            r.text(QStringLiteral("服务项目")),
            r.money(QStringLiteral("价格"), 0),
            true};
  };
  return s;
}

}  // namespace yl
