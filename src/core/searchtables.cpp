#include "core/searchtables.h"

#include "core/sql.h"

namespace yl {

namespace {

// The triggers that keep the tables; all must be there for the tables to be trusted.
const QStringList& triggerNames() {
  static const QStringList t = {QStringLiteral("顾客索引_新增"), QStringLiteral("顾客索引_删除"),
                                QStringLiteral("顾客索引_修改"), QStringLiteral("备注索引_新增"),
                                QStringLiteral("备注索引_删除"), QStringLiteral("备注索引_修改")};
  return t;
}

// A customer is the pair (name, phone), NULLs included, compared as 收衣明细 compares them
// (without ASCII letter case), so the table holds what "select distinct" gives.
const char* const kCustomerSame = R"("顾客姓名" IS %1."顾客姓名" AND "联系电话" IS %1."联系电话")";

QString customerAdd(const char* row) {
  const QString same = QString::fromUtf8(kCustomerSame).arg(QString::fromLatin1(row));
  return QStringLiteral(
             R"(INSERT INTO "顾客索引" ("顾客姓名", "联系电话", "行数") SELECT %1."顾客姓名", %1."联系电话", 0 )"
             R"(WHERE NOT EXISTS (SELECT 1 FROM "顾客索引" WHERE %2); )"
             R"(UPDATE "顾客索引" SET "行数" = "行数" + 1 WHERE %2;)")
      .arg(QString::fromLatin1(row), same);
}

// When the spelling kept for a customer may have gone with the line, another line's
// spelling of the same customer takes its place.
QString customerRemove(const char* row) {
  const QString r = QString::fromLatin1(row);
  const QString same = QString::fromUtf8(kCustomerSame).arg(r);
  return QStringLiteral(
             R"(UPDATE "顾客索引" SET "行数" = "行数" - 1 WHERE %1; )"
             R"(DELETE FROM "顾客索引" WHERE "行数" <= 0 AND %1; )"
             R"(UPDATE "顾客索引" SET )"
             R"("顾客姓名" = (SELECT m."顾客姓名" FROM "收衣明细" m WHERE m."顾客姓名" IS %2."顾客姓名" )"
             R"(AND m."联系电话" IS %2."联系电话" LIMIT 1), )"
             R"("联系电话" = (SELECT m."联系电话" FROM "收衣明细" m WHERE m."顾客姓名" IS %2."顾客姓名" )"
             R"(AND m."联系电话" IS %2."联系电话" LIMIT 1) )"
             R"(WHERE %1 AND ("顾客姓名" IS %2."顾客姓名" COLLATE BINARY AND "联系电话" IS %2."联系电话" COLLATE BINARY);)")
      .arg(same, r);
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
  static const QStringList t = {QStringLiteral("顾客索引"), QStringLiteral("备注索引")};
  return t;
}

void ensureSearchTables(const QSqlDatabase& db) {
  QStringList have;
  for (const auto& r :
       rows(db, QStringLiteral("select name from sqlite_master where type in ('table', 'trigger')")))
    have << r.value(0).toString();
  bool whole = true;
  for (const QString& name : searchTables() + triggerNames()) whole = whole && have.contains(name);
  if (whole) return;

  Transaction tx(db);
  for (const QString& t : triggerNames()) exec(db, QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(t));
  for (const QString& t : searchTables()) exec(db, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
  const QStringList statements = {
      QStringLiteral(R"(CREATE TABLE "顾客索引" ("rid" INTEGER PRIMARY KEY, "顾客姓名" TEXT COLLATE NOCASE, )"
                     R"("联系电话" TEXT COLLATE NOCASE, "行数" INTEGER NOT NULL DEFAULT 0))"),
      QStringLiteral(R"(CREATE INDEX "ix_顾客索引" ON "顾客索引" ("顾客姓名", "联系电话"))"),
      QStringLiteral(R"(CREATE TABLE "备注索引" ("rid" INTEGER PRIMARY KEY, "备注" TEXT COLLATE NOCASE, )"
                     R"("行数" INTEGER NOT NULL DEFAULT 0))"),
      QStringLiteral(R"(CREATE INDEX "ix_备注索引" ON "备注索引" ("备注"))"),
      // Filled from the lines as "select distinct" sees them: the first spelling of a value
      // stands for its letter-case variants.
      QStringLiteral(
          R"(INSERT INTO "顾客索引" ("顾客姓名", "联系电话", "行数") )"
          R"(SELECT "顾客姓名", "联系电话", count(*) FROM "收衣明细" GROUP BY "顾客姓名", "联系电话")"),
      QStringLiteral(R"(INSERT INTO "备注索引" ("备注", "行数") )"
                     R"(SELECT "备注", count(*) FROM "收衣明细" WHERE "备注" IS NOT NULL GROUP BY "备注")"),
      QStringLiteral(R"(CREATE TRIGGER "顾客索引_新增" AFTER INSERT ON "收衣明细" BEGIN %1 END)")
          .arg(customerAdd("new")),
      QStringLiteral(R"(CREATE TRIGGER "顾客索引_删除" AFTER DELETE ON "收衣明细" BEGIN %1 END)")
          .arg(customerRemove("old")),
      // A change of letter case alone counts as a change, so the stored spelling follows.
      QStringLiteral(R"(CREATE TRIGGER "顾客索引_修改" AFTER UPDATE OF "顾客姓名", "联系电话" ON "收衣明细" )"
                     R"(WHEN old."顾客姓名" IS NOT new."顾客姓名" COLLATE BINARY )"
                     R"(OR old."联系电话" IS NOT new."联系电话" COLLATE BINARY BEGIN %1 %2 END)")
          .arg(customerRemove("old"), customerAdd("new")),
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
