#include "stock/excelimport.h"

#include <QSet>

#include "core/numbers.h"
#include "stock/importtemplates.h"

namespace yl {

namespace {

// The refusal of a cell holding an error value (#N/A, #DIV/0! ...) where the import reads it.
QString errorValueText(int line, const QString& heading, const QString& shown) {
  return QStringLiteral("第%1行“%2”是错误值%3，无法导入！请改正表格后重新导入。")
      .arg(line)
      .arg(heading, shown);
}

}  // namespace

QString ImportRow::text(const QString& heading) const {
  const XlsCell* c = sheet_.at(row_, sheet_.column(heading));
  if (!c) return QString();
  if (c->kind == XlsKind::Error) throw ImportCellError(errorValueText(line(), heading, c->text));
  return c->text;
}

double ImportRow::number(const QString& heading, double empty) const {
  const XlsCell* c = sheet_.at(row_, sheet_.column(heading));
  // A number cell counts as its value whatever format shows it (a date, a currency); it goes
  // through the same short text as typed numbers do.
  const QString t = !c ? QString() : c->kind == XlsKind::Number ? numText(c->number) : c->text.trimmed();
  if (t.isEmpty()) return empty;
  if (c->kind == XlsKind::Number || c->kind == XlsKind::Text)
    if (const auto v = parseNumber(t)) return *v;
  throw ImportCellError(QStringLiteral("第%1行“%2”应当是数字，表格中却是：%3").arg(line()).arg(heading, t));
}

ImportOutcome runExcelImport(const QSqlDatabase& db, const XlsTable& sheet, const ImportSpec& spec) {
  for (const QString& h : spec.headings) sheet.column(h);  // throws naming a missing heading

  // A key or skip cell that holds an error value: the row can neither be checked nor left out.
  for (int r = 0; r < sheet.rowCount(); ++r)
    for (const QString& h : {spec.keyHeading, spec.skipHeading})
      if (const XlsCell* c = sheet.at(r, sheet.column(h)); c && c->kind == XlsKind::Error)
        return {false, errorValueText(r + 2, h, c->text), 0};

  // Keys that occur more than once, each listed once in the order first met (case ignored,
  // as the shop's keys are compared).
  QString duplicates;
  {
    QHash<QString, int> seen;
    QStringList order;
    for (int r = 0; r < sheet.rowCount(); ++r) {
      // Compared as the shop compares them: trimmed, letter case ignored; a cell of blanks
      // is no key (" 12" and "12" would otherwise become two rows with one key).
      const QString k = sheet.cell(r, spec.keyHeading);
      if (k.trimmed().isEmpty()) continue;
      const QString folded = k.trimmed().toUpper();
      if (seen[folded]++ == 0) order << k;
    }
    for (const QString& k : order)
      if (seen.value(k.trimmed().toUpper()) > 1) duplicates += k + QStringLiteral("。");
  }
  if (!duplicates.isEmpty()) return {false, spec.duplicateBefore + duplicates + spec.duplicateAfter, 0};

  std::vector<int> imported;
  for (int r = 0; r < sheet.rowCount(); ++r)
    if (!sheet.cell(r, spec.skipHeading).trimmed().isEmpty()) imported.push_back(r);

  // The keys are checked inside the import's transaction: a row another window added since
  // cannot slip in beside the imported one. They are looked up where they must not be found.
  Transaction tx(db);
  std::vector<ImportSpec::KeyRefusal> lookups = {
      {spec.table, spec.keyColumn, spec.existingBefore, spec.existingAfter}};
  lookups.insert(lookups.end(), spec.refusedKeys.begin(), spec.refusedKeys.end());
  for (const ImportSpec::KeyRefusal& l : lookups) {
    QString found;
    const QString lookup = QStringLiteral("select 1 from \"%1\" where \"%2\" = ?").arg(l.table, l.column);
    for (int r : imported) {
      const QString k = sheet.cell(r, spec.keyHeading);
      if (exists(db, lookup, {k.trimmed()})) found += k + QStringLiteral("。");
    }
    if (!found.isEmpty()) return {false, l.before + found + l.after, 0};
  }

  std::vector<Values> statements;
  statements.reserve(imported.size());
  try {
    for (int r : imported) statements.push_back(spec.rowValues(ImportRow(sheet, r)));
  } catch (const ImportCellError& e) {
    return {false, e.text(), 0};
  }

  for (const Values& v : statements) exec(db, spec.insertSql, v);
  tx.commit();
  return {true, QString(), static_cast<int>(statements.size())};
}

ImportSpec priceListImportSpec() {
  ImportSpec s;
  s.headings = priceListImportHeadings();
  s.keyHeading = QStringLiteral("快捷编号");
  s.skipHeading = QStringLiteral("服务项目");
  s.table = QStringLiteral("服装类型");
  s.keyColumn = QStringLiteral("编号");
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
  s.rowValues = [](const ImportRow& r) -> Values {
    const bool countCard = r.trimmed(QStringLiteral("支持计次消费")) == QStringLiteral("是");
    return {r.number(QStringLiteral("储值消费技师提成百分比"), 0),
            r.number(QStringLiteral("储值消费助理提成百分比"), 0),
            r.number(QStringLiteral("计次消费技师提成金额"), 0),
            r.number(QStringLiteral("计次消费助理提成金额"), 0),
            countCard ? QStringLiteral("是") : QStringLiteral("不支持"),
            r.number(QStringLiteral("折算次数"), 0),
            r.text(QStringLiteral("服务项目拼音")),
            r.text(QStringLiteral("快捷编号")),
            r.text(QStringLiteral("服务项目")),
            r.number(QStringLiteral("价格"), 0),
            true};
  };
  return s;
}

}  // namespace yl
