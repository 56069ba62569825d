#pragma once
// Daily cash income and expense: money the till takes in or pays out besides orders, cards
// and goods. Each entry is one row of 日常支出记录 and one row of the takings journal
// 收款记录 (类别 "日常收支-" + description), so the takings report counts it as cash.
// Income is stored positive, expense negative, in both.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "core/sql.h"
#include "platform/filter.h"

namespace yl {

// The signed amount of a typed entry: the typed number for income, negated for expense,
// rounded to the cent; nullopt when the text is no number or a negative one.
std::optional<double> dailyAmount(const QString& typed, bool expense);

struct DailyEntry {
  double amount = 0;  // signed
  QString person;     // 提款人 / 交款人
  QString handler;    // 经手人, free text
  QString description;
};

// Books the entry in one transaction (both rows or neither), dated `now`, the takings row
// under the logged-in `operatorCode`. Throws DbError.
void bookDailyEntry(const QSqlDatabase& db, const DailyEntry& entry, const QDateTime& now,
                    const QString& operatorCode);

// The fields a listed entry is told by, beside its key.
QStringList dailyShownFields();
// Deletes the 日常支出记录 row the list showed and books its reversal in 收款记录 (类别
// "收入/支出记录删除", the negated amount) dated `now`, in one transaction: both or neither.
// The entry's first takings row stays, so the entry's day keeps its amount and the reversal
// lands on the day of the delete. Returns the deleted amount; throws DbError (also when the
// row is gone or its key now holds another entry).
double deleteDailyEntry(const QSqlDatabase& db, const ShownRow& row, const QDateTime& now,
                        const QString& operatorCode);

// ---- the journal's lists ----------------------------------------------------------------------

// The distinct values written so far in one column of 日常支出记录, for a pick list: in the
// order first written (the report's filters) or sorted (the entry window's suggestions).
BoundQuery dailyColumnValues(const QString& column, bool sorted);

// The report's conditions.
struct DailySearch {
  int kind = 0;  // 0 every entry, 1 income (支出金额 >= 0), 2 expense (支出金额 <= 0)
  QDate from, to;
  bool allDates = true;
  QString description = kAllEntries;  // 支出说明
  QString person = kAllEntries;       // 提款人
};
// The entries under the conditions, by person, date and entry; every entry ("显示全部").
BoundQuery dailyEntries(const DailySearch& s);
BoundQuery allDailyEntries();

}  // namespace yl
