#pragma once
// Search tables the counter windows type into: every distinct walk-in customer (name and
// phone) and every distinct remark of the order lines, and the distinct walk-in customers of
// the goods sale lines (会员姓名 and 备注2 of 商品销售记录), each with the number of lines that
// carry it. Triggers on the lines keep them exact through every insert, update and delete
// (intake, hand-out rename, sale and its line deletion, member and history deletion,
// initialisation), so a keystroke searches tens of thousands of customers instead of a
// million lines. The intake's customers are also kept as their one- and two-character pieces
// (顾客片段, all but those made only of digits), so the walk-in finder reads only the
// customers holding what was typed.
#include <QSqlDatabase>
#include <QStringList>

namespace yl {

// Whether 顾客片段 holds the piece of the typed text's first two characters (or of its one
// character): false for empty text and for text that begins with digits only, which the
// walk-in finder looks for in 顾客索引 itself.
bool walkInPiecesHold(const QString& typed);

// The tables, in the order they are made.
const QStringList& searchTables();

// Whether every table and trigger is there (false: ensureSearchTables() has work to do).
bool haveSearchTables(const QSqlDatabase& db);

// Makes the tables and their triggers, filled from 收衣明细, when any of them is missing
// (a new database, or a backup from before they existed), in one transaction that holds the
// whole file. Throws DbError.
void ensureSearchTables(const QSqlDatabase& db);

// Inside the caller's transaction: the tables and their triggers gone, and made afresh from
// the lines. Work that changes most of the lines at once (a history deletion, a data
// initialisation) drops them first and makes them after: one build instead of a trigger's
// statements for every line, and what it leaves is what a fresh build gives.
void dropSearchTables(const QSqlDatabase& db);
void makeSearchTables(const QSqlDatabase& db);
// The statements makeSearchTables runs once the tables are gone: plain SQL without bound
// values, the same for every shop.
QStringList searchTableStatements();

}  // namespace yl
