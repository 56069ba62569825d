#pragma once
// Search tables the intake window types into: every distinct walk-in customer (name and
// phone) and every distinct remark of the order lines, each with the number of lines that
// carry it. Triggers on 收衣明细 keep them exact through every insert, update and delete
// (intake, hand-out rename, member and history deletion, initialisation), so a keystroke
// searches tens of thousands of customers instead of a million lines.
#include <QSqlDatabase>
#include <QStringList>

namespace yl {

// The tables, in the order they are made.
const QStringList& searchTables();

// Makes the tables and their triggers, filled from 收衣明细, when any of them is missing
// (a new database, or a backup from before they existed). Throws DbError.
void ensureSearchTables(const QSqlDatabase& db);

}  // namespace yl
