#include "core/linesearch.h"

#include "core/characters.h"
#include "core/sql.h"

namespace yl {

namespace {

const QStringList& triggerNames() {
  static const QStringList t = {QStringLiteral("行检索_新增"), QStringLiteral("行检索_删除"),
                                QStringLiteral("行检索_修改")};
  return t;
}

// "a", "b", … of `row` ("new" or "old") for the index's columns.
QString rowValues(const char* row) {
  QStringList out;
  for (const QString& c : lineSearchColumns())
    out << QStringLiteral("%1.\"%2\"").arg(QString::fromLatin1(row), c);
  return out.join(QStringLiteral(", "));
}

QString columnList() {
  QStringList out;
  for (const QString& c : lineSearchColumns()) out << QLatin1Char('"') + c + QLatin1Char('"');
  return out.join(QStringLiteral(", "));
}

QString insertRow(const char* row) {
  return QStringLiteral("INSERT INTO \"%1\" (rowid, %2) VALUES (%3.rid, %4);")
      .arg(kLineSearchTable, columnList(), QString::fromLatin1(row), rowValues(row));
}

// An index over another table's rows forgets a row by being told the values it indexed.
QString deleteRow(const char* row) {
  return QStringLiteral("INSERT INTO \"%1\" (\"%1\", rowid, %2) VALUES ('delete', %3.rid, %4);")
      .arg(kLineSearchTable, columnList(), QString::fromLatin1(row), rowValues(row));
}

}  // namespace

const QStringList& lineSearchTables() {
  static const QStringList t = [] {
    QStringList out{kLineSearchTable};
    for (const char* part : {"_config", "_data", "_docsize", "_idx"})
      out << kLineSearchTable + QString::fromLatin1(part);
    return out;
  }();
  return t;
}

const QStringList& lineSearchColumns() {
  static const QStringList c = {QStringLiteral("流水号"), QStringLiteral("会员卡号"),
                                QStringLiteral("顾客姓名"), QStringLiteral("联系电话")};
  return c;
}

namespace {

// The indexes of the history, hand-out and arrears settlement windows, for a shop made before
// they were part of the schema.
const QStringList& historyIndexes() {
  static const QStringList t = {
      QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_收衣明细_服装类型\" ON \"收衣明细\"(\"服装类型\")"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_收衣明细_会员类型\" ON \"收衣明细\"(\"会员类型\")"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_收衣明细_撤单\" ON \"收衣明细\"(\"收衣日期\") WHERE "
                     "\"撤单标志\" = '是'"),
      QStringLiteral(
          "CREATE INDEX IF NOT EXISTS \"ix_收衣明细_未取\" ON \"收衣明细\"(\"收衣单号\", \"会员卡号\", "
          "\"顾客姓名\", \"联系电话\", \"衣架\", \"撤单标志\", \"备注2\") WHERE \"取走\" = 0"),
      QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_收衣明细_欠款\" ON \"收衣明细\"(\"收衣日期\") WHERE "
                     "\"撤单标志\" = '否' AND \"付款情况\" = '未付款'")};
  return t;
}

bool haveLineSearchIndex(const QStringList& have) {
  bool whole = have.contains(kLineSearchTable);
  for (const QString& t : triggerNames()) whole = whole && have.contains(t);
  return whole;
}

QStringList schemaNames(const QSqlDatabase& db) {
  QStringList have;
  for (const auto& r :
       rows(db, QStringLiteral("select name from sqlite_master where type in ('table', 'trigger', 'index')")))
    have << r.value(0).toString();
  return have;
}

}  // namespace

bool haveLineSearch(const QSqlDatabase& db) {
  const QStringList have = schemaNames(db);
  for (const QString& ix : {QStringLiteral("ix_收衣明细_服装类型"), QStringLiteral("ix_收衣明细_会员类型"),
                            QStringLiteral("ix_收衣明细_撤单"), QStringLiteral("ix_收衣明细_未取"),
                            QStringLiteral("ix_收衣明细_欠款")})
    if (!have.contains(ix)) return false;
  return haveLineSearchIndex(have);
}

void dropLineSearch(const QSqlDatabase& db) {
  for (const QString& t : triggerNames()) exec(db, QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(t));
  exec(db, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(kLineSearchTable));
}

QStringList lineSearchStatements() {
  return {
      // Letter case is ignored, as the columns compare; the text itself stays in 收衣明细.
      QStringLiteral("CREATE VIRTUAL TABLE \"%1\" USING fts5(%2, content='收衣明细', content_rowid='rid', "
                     "tokenize='trigram')")
          .arg(kLineSearchTable, columnList()),
      QStringLiteral("INSERT INTO \"%1\" (\"%1\") VALUES ('rebuild')").arg(kLineSearchTable),
      QStringLiteral("CREATE TRIGGER \"行检索_新增\" AFTER INSERT ON \"收衣明细\" BEGIN %1 END")
          .arg(insertRow("new")),
      QStringLiteral("CREATE TRIGGER \"行检索_删除\" AFTER DELETE ON \"收衣明细\" BEGIN %1 END")
          .arg(deleteRow("old")),
      QStringLiteral("CREATE TRIGGER \"行检索_修改\" AFTER UPDATE OF rid, %1 ON \"收衣明细\" BEGIN %2 %3 END")
          .arg(columnList(), deleteRow("old"), insertRow("new")),
  };
}

void makeLineSearch(const QSqlDatabase& db) {
  dropLineSearch(db);
  for (const QString& s : lineSearchStatements()) exec(db, s);
}

void ensureLineSearch(const QSqlDatabase& db) {
  if (haveLineSearch(db)) return;
  // An index over a long history writes hundreds of megabytes: the file is taken whole first.
  Transaction tx(db, Transaction::Lock::Whole);
  for (const QString& s : historyIndexes()) exec(db, s);
  if (!haveLineSearchIndex(schemaNames(db))) makeLineSearch(db);
  tx.commit();
}

QString lineSearchPhrase(const QString& text) {
  const QString t = text.trimmed();
  // The index's runs of three count characters, as a name holds them (王𬌗 is two).
  if (characterCount(t) < kLineSearchMinLength) return QString();
  // One quoted phrase: the operator's text is data, never query syntax.
  return QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace yl
