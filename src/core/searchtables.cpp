#include "core/searchtables.h"

#include "core/sql.h"

namespace yl {

namespace {

// The triggers that keep the tables; all must be there for the tables to be trusted.
const QStringList& triggerNames() {
  static const QStringList t = {QStringLiteral("顾客索引_新增"),     QStringLiteral("顾客索引_删除"),
                                QStringLiteral("顾客索引_修改"),     QStringLiteral("备注索引_新增"),
                                QStringLiteral("备注索引_删除"),     QStringLiteral("备注索引_修改"),
                                QStringLiteral("商品顾客索引_新增"), QStringLiteral("商品顾客索引_删除"),
                                QStringLiteral("商品顾客索引_修改")};
  return t;
}

// A customer list: the distinct (name, phone) pairs of a journal's lines. The intake's walk-in
// finder reads 顾客索引 (收衣明细), the goods sale's reads 商品顾客索引 (商品销售记录).
struct CustomerIndex {
  const char* table;
  const char* lines;
  const char* name;
  const char* phone;
};
const CustomerIndex kIntakeCustomers{"顾客索引", "收衣明细", "顾客姓名", "联系电话"};
const CustomerIndex kGoodsCustomers{"商品顾客索引", "商品销售记录", "会员姓名", "备注2"};

// A customer is the pair (name, phone), NULLs included, compared as the lines compare them
// (without ASCII letter case), so the table holds what "select distinct" gives.
QString customerSame(const CustomerIndex& c, const QString& row) {
  return QStringLiteral(R"("%1" IS %3."%1" AND "%2" IS %3."%2")")
      .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.phone), row);
}

QString customerAdd(const CustomerIndex& c, const char* row) {
  const QString r = QString::fromLatin1(row);
  return QStringLiteral(R"(INSERT INTO "%1" ("%2", "%3", "行数") SELECT %4."%2", %4."%3", 0 )"
                        R"(WHERE NOT EXISTS (SELECT 1 FROM "%1" WHERE %5); )"
                        R"(UPDATE "%1" SET "行数" = "行数" + 1 WHERE %5;)")
      .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.name), QString::fromUtf8(c.phone), r,
           customerSame(c, r));
}

// When the spelling kept for a customer may have gone with the line, another line's
// spelling of the same customer takes its place.
QString customerRemove(const CustomerIndex& c, const char* row) {
  const QString r = QString::fromLatin1(row);
  const QString t = QString::fromUtf8(c.table), lines = QString::fromUtf8(c.lines);
  const QString n = QString::fromUtf8(c.name), p = QString::fromUtf8(c.phone);
  return QStringLiteral(
             R"(UPDATE "%1" SET "行数" = "行数" - 1 WHERE %2; )"
             R"(DELETE FROM "%1" WHERE "行数" <= 0 AND %2; )"
             R"(UPDATE "%1" SET )"
             R"("%4" = (SELECT m."%4" FROM "%3" m WHERE m."%4" IS %6."%4" AND m."%5" IS %6."%5" LIMIT 1), )"
             R"("%5" = (SELECT m."%5" FROM "%3" m WHERE m."%4" IS %6."%4" AND m."%5" IS %6."%5" LIMIT 1) )"
             R"(WHERE %2 AND ("%4" IS %6."%4" COLLATE BINARY AND "%5" IS %6."%5" COLLATE BINARY);)")
      .arg(t, customerSame(c, r), lines, n, p, r);
}

QStringList customerStatements(const CustomerIndex& c) {
  const QString t = QString::fromUtf8(c.table), lines = QString::fromUtf8(c.lines);
  const QString n = QString::fromUtf8(c.name), p = QString::fromUtf8(c.phone);
  return {
      QStringLiteral(R"(CREATE TABLE "%1" ("rid" INTEGER PRIMARY KEY, "%2" TEXT COLLATE NOCASE, )"
                     R"("%3" TEXT COLLATE NOCASE, "行数" INTEGER NOT NULL DEFAULT 0))")
          .arg(t, n, p),
      QStringLiteral(R"(CREATE INDEX "ix_%1" ON "%1" ("%2", "%3"))").arg(t, n, p),
      // Filled from the lines as "select distinct" sees them: the first spelling of a value
      // stands for its letter-case variants.
      QStringLiteral(
          R"(INSERT INTO "%1" ("%2", "%3", "行数") SELECT "%2", "%3", count(*) FROM "%4" GROUP BY "%2", "%3")")
          .arg(t, n, p, lines),
      QStringLiteral(R"(CREATE TRIGGER "%1_新增" AFTER INSERT ON "%2" BEGIN %3 END)")
          .arg(t, lines, customerAdd(c, "new")),
      QStringLiteral(R"(CREATE TRIGGER "%1_删除" AFTER DELETE ON "%2" BEGIN %3 END)")
          .arg(t, lines, customerRemove(c, "old")),
      // A change of letter case alone counts as a change, so the stored spelling follows.
      QStringLiteral(R"(CREATE TRIGGER "%1_修改" AFTER UPDATE OF "%3", "%4" ON "%2" )"
                     R"(WHEN old."%3" IS NOT new."%3" COLLATE BINARY )"
                     R"(OR old."%4" IS NOT new."%4" COLLATE BINARY BEGIN %5 %6 END)")
          .arg(t, lines, n, p, customerRemove(c, "old"), customerAdd(c, "new")),
  };
}

QString remarkAdd(const char* row) {
  return QStringLiteral(
             R"(INSERT INTO "备注索引" ("备注", "行数") SELECT %1."备注", 0 WHERE %1."备注" IS NOT NULL )"
             R"(AND NOT EXISTS (SELECT 1 FROM "备注索引" WHERE "备注" = %1."备注"); )"
             R"(UPDATE "备注索引" SET "行数" = "行数" + 1 WHERE "备注" = %1."备注";)")
      .arg(QString::fromLatin1(row));
}

QString remarkRemove(const char* row) {
  return QStringLiteral(
             R"(UPDATE "备注索引" SET "行数" = "行数" - 1 WHERE "备注" = %1."备注"; )"
             R"(DELETE FROM "备注索引" WHERE "行数" <= 0 AND "备注" = %1."备注"; )"
             R"(UPDATE "备注索引" SET "备注" = (SELECT m."备注" FROM "收衣明细" m WHERE m."备注" = %1."备注" LIMIT 1) )"
             R"(WHERE "备注" = %1."备注" COLLATE BINARY;)")
      .arg(QString::fromLatin1(row));
}

}  // namespace

const QStringList& searchTables() {
  static const QStringList t = {QStringLiteral("顾客索引"), QStringLiteral("备注索引"),
                                QStringLiteral("商品顾客索引")};
  return t;
}

bool haveSearchTables(const QSqlDatabase& db) {
  QStringList have;
  for (const auto& r :
       rows(db, QStringLiteral("select name from sqlite_master where type in ('table', 'trigger')")))
    have << r.value(0).toString();
  bool whole = true;
  for (const QString& name : searchTables() + triggerNames()) whole = whole && have.contains(name);
  return whole;
}

void ensureSearchTables(const QSqlDatabase& db) {
  if (haveSearchTables(db)) return;

  Transaction tx(db);
  for (const QString& t : triggerNames()) exec(db, QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(t));
  for (const QString& t : searchTables()) exec(db, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
  QStringList statements = customerStatements(kIntakeCustomers) + customerStatements(kGoodsCustomers);
  statements += {
      QStringLiteral(R"(CREATE TABLE "备注索引" ("rid" INTEGER PRIMARY KEY, "备注" TEXT COLLATE NOCASE, )"
                     R"("行数" INTEGER NOT NULL DEFAULT 0))"),
      QStringLiteral(R"(CREATE INDEX "ix_备注索引" ON "备注索引" ("备注"))"),
      QStringLiteral(R"(INSERT INTO "备注索引" ("备注", "行数") )"
                     R"(SELECT "备注", count(*) FROM "收衣明细" WHERE "备注" IS NOT NULL GROUP BY "备注")"),
      QStringLiteral(R"(CREATE TRIGGER "备注索引_新增" AFTER INSERT ON "收衣明细" BEGIN %1 END)")
          .arg(remarkAdd("new")),
      QStringLiteral(R"(CREATE TRIGGER "备注索引_删除" AFTER DELETE ON "收衣明细" BEGIN %1 END)")
          .arg(remarkRemove("old")),
      QStringLiteral(R"(CREATE TRIGGER "备注索引_修改" AFTER UPDATE OF "备注" ON "收衣明细" )"
                     R"(WHEN old."备注" IS NOT new."备注" COLLATE BINARY BEGIN %1 %2 END)")
          .arg(remarkRemove("old"), remarkAdd("new")),
  };
  for (const QString& s : statements) exec(db, s);
  tx.commit();
}

}  // namespace yl
