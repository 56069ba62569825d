#include "core/searchtables.h"

#include <algorithm>

#include "core/sql.h"

namespace yl {

namespace {

// The triggers that keep the tables; all must be there for the tables to be trusted.
const QStringList& triggerNames() {
  static const QStringList t = {QStringLiteral("顾客索引_新增"),     QStringLiteral("顾客索引_删除"),
                                QStringLiteral("顾客索引_修改"),     QStringLiteral("备注索引_新增"),
                                QStringLiteral("备注索引_删除"),     QStringLiteral("备注索引_修改"),
                                QStringLiteral("商品顾客索引_新增"), QStringLiteral("商品顾客索引_删除"),
                                QStringLiteral("商品顾客索引_修改"), QStringLiteral("顾客片段_新增"),
                                QStringLiteral("顾客片段_删除"),     QStringLiteral("顾客片段_修改")};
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

// The walk-in finder's pieces: every run of one and of two characters of each 顾客索引
// customer's name and phone, letter case folded as LIKE folds it, with the customer's name and
// phone beside it. A keystroke reads the customers holding the typed text's first two
// characters straight off the index, already in the order the finder shows (name, phone, then
// the customer), instead of testing every customer. Runs made only of the digits 0-9 are not
// kept: every phone holds most of them, so text that begins with digits finds a screen of
// customers at once in the customer list itself (walkInPiecesHold() tells the finder which to
// read). 片段位置 holds the character positions 1, 2, … up to the longest name or phone;
// it grows whenever a longer one comes in.
constexpr int kFirstPositions = 64;
// The pieces kept: those with a character other than a digit.
const QString kPieceKept = QStringLiteral(R"("片段" GLOB '*[^0-9]*')");

QString piecesOf(const QString& rid, const QString& name, const QString& phone) {
  QStringList runs;
  for (const QString& column : {name, phone})
    for (const char* width : {"1", "2"})
      runs << QStringLiteral(R"(SELECT lower(substr(%1, p."n", %2)) AS "片段" FROM "片段位置" p )"
                             R"(WHERE p."n" <= length(%1))")
                  .arg(column, QString::fromLatin1(width));
  return QStringLiteral(R"(SELECT f."片段", %1, %2, %3 FROM (%4) f WHERE f.%5)")
      .arg(rid, name, phone, runs.join(QStringLiteral(" UNION ALL ")), kPieceKept);
}

// The pieces of every customer of 顾客索引.
QString piecesOfAll() {
  QStringList runs;
  for (const char* column : {"顾客姓名", "联系电话"})
    for (const char* width : {"1", "2"})
      runs << QStringLiteral(
                  R"(SELECT lower(substr(c."%1", p."n", %2)) AS "片段", c."rid", c."顾客姓名", c."联系电话" )"
                  R"(FROM "顾客索引" c JOIN "片段位置" p ON p."n" <= length(c."%1"))")
                  .arg(QString::fromUtf8(column), QString::fromLatin1(width));
  return QStringLiteral(R"(INSERT OR IGNORE INTO "顾客片段" ("片段", "顾客", "顾客姓名", "联系电话") )"
                        R"(SELECT * FROM (%1) WHERE %2)")
      .arg(runs.join(QStringLiteral(" UNION ALL ")), kPieceKept);
}

// The statement that adds to 片段位置 the positions up to the length `longest` gives, when it
// lacks them; otherwise it reads the highest position and writes nothing.
QString roomFor(const QString& longest) {
  return QStringLiteral(R"(INSERT INTO "片段位置" ("n") WITH RECURSIVE r("n") AS )"
                        R"((SELECT t."top" + 1 FROM (SELECT max("n") AS "top" FROM "片段位置") t )"
                        R"(WHERE t."top" < %1 UNION ALL SELECT r."n" + 1 FROM r WHERE r."n" < %1) )"
                        R"(SELECT r."n" FROM r)")
      .arg(longest);
}

QString piecesAdd() {
  const QString longest =
      QStringLiteral(R"(max(coalesce(length(new."顾客姓名"), 0), coalesce(length(new."联系电话"), 0)))");
  return roomFor(longest) +
         QStringLiteral(R"(; INSERT OR IGNORE INTO "顾客片段" ("片段", "顾客", "顾客姓名", "联系电话") %1;)")
             .arg(piecesOf(QStringLiteral("new.\"rid\""), QStringLiteral("new.\"顾客姓名\""),
                           QStringLiteral("new.\"联系电话\"")));
}

// A customer's pieces lie together under its rid: a deleted customer costs a few rows, however
// many other customers share its pieces.
QString piecesRemove() {
  return QStringLiteral(R"(DELETE FROM "顾客片段" WHERE "顾客" = old."rid";)");
}

QStringList pieceStatements() {
  QStringList s = {
      QStringLiteral(R"(CREATE TABLE "片段位置" ("n" INTEGER PRIMARY KEY))"),
      QStringLiteral(R"(WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < %1) )"
                     R"(INSERT INTO "片段位置" ("n") SELECT n FROM p)")
          .arg(kFirstPositions),
  };
  // Room for the longest name or phone already there.
  const QString longest = QStringLiteral(
      R"((SELECT max(max(coalesce(length("顾客姓名"), 0), coalesce(length("联系电话"), 0))) FROM "顾客索引"))");
  s << roomFor(longest);
  s << QStringLiteral(
      R"(CREATE TABLE "顾客片段" ("顾客" INTEGER NOT NULL, "片段" TEXT NOT NULL COLLATE NOCASE, )"
      R"("顾客姓名" TEXT COLLATE NOCASE, "联系电话" TEXT COLLATE NOCASE, PRIMARY KEY ("顾客", "片段")) )"
      R"(WITHOUT ROWID)");
  return s;
}

// Made once the pieces are all written. A customer's spelling changes only when the line that
// gave it is gone (a change of letter case alone counts); its pieces follow with the spelling.
QStringList pieceIndexAndTriggers() {
  return QStringList()
         << QStringLiteral(
                R"(CREATE INDEX "ix_顾客片段" ON "顾客片段" ("片段", "顾客姓名", "联系电话", "顾客"))")
         << QStringLiteral(R"(CREATE TRIGGER "顾客片段_新增" AFTER INSERT ON "顾客索引" BEGIN %1 END)")
                .arg(piecesAdd())
         << QStringLiteral(R"(CREATE TRIGGER "顾客片段_删除" AFTER DELETE ON "顾客索引" BEGIN %1 END)")
                .arg(piecesRemove())
         << QStringLiteral(
                R"(CREATE TRIGGER "顾客片段_修改" AFTER UPDATE OF "顾客姓名", "联系电话" ON "顾客索引" )"
                R"(WHEN old."顾客姓名" IS NOT new."顾客姓名" COLLATE BINARY )"
                R"(OR old."联系电话" IS NOT new."联系电话" COLLATE BINARY BEGIN %1 %2 END)")
                .arg(piecesRemove(), piecesAdd());
}

}  // namespace

bool walkInPiecesHold(const QString& typed) {
  // The first two characters as SQLite's substr() counts them: a character outside the Basic
  // Multilingual Plane takes two QChars, neither a digit.
  for (int i = 0; i < std::min<qsizetype>(2, typed.size()); ++i)
    if (typed[i] < QLatin1Char('0') || typed[i] > QLatin1Char('9')) return true;
  return false;
}

const QStringList& searchTables() {
  static const QStringList t = {QStringLiteral("顾客索引"), QStringLiteral("备注索引"),
                                QStringLiteral("商品顾客索引"), QStringLiteral("片段位置"),
                                QStringLiteral("顾客片段")};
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

void dropSearchTables(const QSqlDatabase& db) {
  for (const QString& t : triggerNames()) exec(db, QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(t));
  for (const QString& t : searchTables()) exec(db, QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(t));
}

QStringList searchTableStatements() {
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
  statements += pieceStatements();
  // The walk-in pieces of every customer, then their index and triggers.
  statements << piecesOfAll();
  statements += pieceIndexAndTriggers();
  return statements;
}

void makeSearchTables(const QSqlDatabase& db) {
  dropSearchTables(db);
  for (const QString& s : searchTableStatements()) exec(db, s);
}

void ensureSearchTables(const QSqlDatabase& db) {
  if (haveSearchTables(db)) return;
  // A long history makes hundreds of megabytes: the file is taken whole first.
  Transaction tx(db, Transaction::Lock::Whole);
  makeSearchTables(db);
  tx.commit();
}

}  // namespace yl
