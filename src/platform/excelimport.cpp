#include "platform/excelimport.h"

#include <QSet>
#include <algorithm>

#include "core/characters.h"
#include "core/numbers.h"
#include "platform/xlswriter.h"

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
  // An empty cell is the empty text, never a missing value: the rows store it as ''.
  if (!c || c->text.isEmpty()) return QStringLiteral("");
  if (c->kind == XlsKind::Error) throw ImportCellError(errorValueText(line(), heading, c->text));
  // Half of a character written in two UTF-16 units (a rare name character cut off by the
  // program that saved the sheet) cannot be stored as it is: the database would merge it
  // with the character after it. The text is refused instead of changed.
  if (!c->text.isValidUtf16())
    throw ImportCellError(QStringLiteral("第%1行“%2”中有一个残缺的字符，无法导入！请改正表格后重新导入。")
                              .arg(line())
                              .arg(heading));
  return c->text;
}

QString ImportRow::trimmed(const QString& heading) const {
  const QString t = text(heading).trimmed();
  return t.isEmpty() ? QStringLiteral("") : t;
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

double ImportRow::money(const QString& heading, double empty) const {
  return roundMoney(number(heading, empty));
}

ImportOutcome runExcelImport(const QSqlDatabase& db, const XlsTable& sheet, const ImportSpec& spec) {
  for (const QString& h : spec.headings) sheet.column(h);  // throws naming a missing heading

  // A key or skip cell that holds an error value: the row can neither be checked nor left out.
  for (int r = 0; r < sheet.rowCount(); ++r)
    for (const QString& h : {spec.keyHeading, spec.skipHeading})
      if (const XlsCell* c = sheet.at(r, sheet.column(h)); c && c->kind == XlsKind::Error)
        return {false, errorValueText(r + 2, h, c->text), 0};

  // Keys that occur more than once, each listed once in the order first met (ASCII letter
  // case ignored, as the shop's keys are compared: full-width ａ01 and Ａ01 are two keys).
  QString duplicates;
  {
    QHash<QString, int> seen;
    QStringList order;
    for (int r = 0; r < sheet.rowCount(); ++r) {
      // Compared as the shop compares them: trimmed, ASCII letter case ignored; a cell of blanks
      // is no key (" 12" and "12" would otherwise become two rows with one key).
      const QString k = sheet.cell(r, spec.keyHeading);
      if (k.trimmed().isEmpty()) continue;
      const QString folded = foldAsciiCase(k.trimmed());
      if (seen[folded]++ == 0) order << k;
    }
    for (const QString& k : order)
      if (seen.value(foldAsciiCase(k.trimmed())) > 1) duplicates += k + QStringLiteral("。");
  }
  if (!duplicates.isEmpty()) return {false, spec.duplicateBefore + duplicates + spec.duplicateAfter, 0};

  std::vector<int> imported;
  for (int r = 0; r < sheet.rowCount(); ++r)
    if (!sheet.cell(r, spec.skipHeading).trimmed().isEmpty()) imported.push_back(r);

  // The keys are checked inside the import's transaction: a row another window added since
  // cannot slip in beside the imported one. They are looked up where they must not be found.
  Transaction tx(db);
  std::vector<ImportSpec::KeyRefusal> lookups = {
      {spec.existingKeySql, spec.existingBefore, spec.existingAfter}};
  lookups.insert(lookups.end(), spec.refusedKeys.begin(), spec.refusedKeys.end());
  for (const ImportSpec::KeyRefusal& l : lookups) {
    QString found;
    for (int r : imported) {
      const QString k = sheet.cell(r, spec.keyHeading);
      if (exists(db, l.lookupSql, {k.trimmed()})) found += k + QStringLiteral("。");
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

bool writeImportTemplate(const QString& file, const QStringList& headings, QString* error) {
  XlsSheet sheet;
  sheet.name = QStringLiteral("sheet1");
  std::vector<QVariant> row;
  for (const QString& h : headings) {
    row.emplace_back(h);
    // Wide enough for the heading: about 14 pixels a character, at least 80.
    sheet.columnWidths.push_back(std::max(80, 14 * static_cast<int>(h.size()) + 16));
  }
  sheet.rows.push_back(std::move(row));
  return writeXls(file, {sheet}, error);
}

}  // namespace yl
