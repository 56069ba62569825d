/*
 * Writes and reads the daily income/expense journal 日常支出记录 and mirrors each booking and deletion
 * in 收款记录 through takingsRow. Booking and deletion each run inside a Transaction that commits only
 * after both statements. The list builders share one select and one order, so the filtered report
 * and 显示全部 sort alike.
 */
#include "reports/dailycash.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "platform/filter.h"
#include "reports/period.h"
#include "shell/cashbook.h"

namespace yl {

std::optional<double> dailyAmount(const QString& typed, bool expense) {
  const auto n = parseNumber(typed);
  // The kind gives the sign; a typed minus would turn an expense into income.
  if (!n || *n < 0) return std::nullopt;
  // For example, "12.345" as an expense becomes 12.35, then -12.35; "-5" is refused; "0" as an
  // expense gives 0.0.
  const double v = roundMoney(*n);
  // The zero test keeps an expense of 0 from being stored as -0.
  return expense ? (v == 0 ? 0.0 : -v) : v;
}

void bookDailyEntry(const QSqlDatabase& db, const DailyEntry& e, const QDateTime& now,
                    const QString& operatorCode) {
  // Date and time are read once, so the journal row and the takings row carry the same day and
  // time.
  const QString day = isoDate(now.date());
  const QString time = timeText(now.time());
  Transaction tx(db);
  exec(db,
       QStringLiteral("insert into 日常支出记录 (支出金额, 提款人, 经手人, 支出说明, 日期, 时间) "
                      "values (?, ?, ?, ?, ?, ?)"),
       {e.amount, e.person, e.handler, e.description, day, time});
  // The 类别 "日常收支-" plus the description ties the takings row to its journal entry.
  exec(db, takingsRow({.amount = e.amount,
                       .date = day,
                       .time = time,
                       .kind = QStringLiteral("日常收支-") + e.description,
                       .op = operatorCode}));
  tx.commit();
}

QStringList dailyShownFields() {
  return {QStringLiteral("支出金额"), QStringLiteral("提款人"), QStringLiteral("经手人"),
          QStringLiteral("支出说明"), QStringLiteral("日期"),   QStringLiteral("时间")};
}

double deleteDailyEntry(const QSqlDatabase& db, const ShownRow& row, const QDateTime& now,
                        const QString& operatorCode) {
  Transaction tx(db);
  // The condition comes from the shown row: its key and the fields of dailyShownFields, with their
  // values bound.
  const BoundQuery shown = whereShown(row);
  const QVariant amount =
      value(db, QStringLiteral("select 支出金额 from 日常支出记录") + shown.sql, shown.values);
  const QString gone = QStringLiteral("这条收入/支出记录已经不存在！");
  // An invalid value means no row matched the key and shown fields, so nothing is booked or
  // deleted.
  if (!amount.isValid()) throw DataChanged(gone);
  // For example, a stored -20 gives a reversal of 20; a stored 0 gives -0, and adding 0.0 makes it
  // 0.
  const double reversal = roundMoney(-amount.toDouble()) + 0.0;  // + 0.0: no "-0"
  exec(db, takingsRow({.amount = reversal,
                       .date = isoDate(now.date()),
                       .time = timeText(now.time()),
                       .kind = QStringLiteral("收入/支出记录删除"),
                       .op = operatorCode}));
  // The delete comes after the reversal, inside the same transaction, and uses the same message if
  // the row no longer matches.
  deleteShownRow(db, QStringLiteral("delete from 日常支出记录"), row, gone);
  tx.commit();
  // Returns the stored amount itself, not the rounded reversal.
  return amount.toDouble();
}

// ---- the journal's lists ----------------------------------------------------------------------

namespace {

const QString kDailyList = QStringLiteral("select * from 日常支出记录");
const QString kDailyOrder = QStringLiteral(" order by 提款人, 日期, rid");

}  // namespace

BoundQuery dailyColumnValues(const QString& name, bool sorted) {
  // The journal's pick lists: only these columns are listed.
  const QString column = QueryFilter::allowedColumn(
      name, {QStringLiteral("提款人"), QStringLiteral("经手人"), QStringLiteral("支出说明")});
  // The name is checked against the three columns before it is put into the statement text;
  // distinct without order keeps no defined order.
  if (sorted) return {QStringLiteral("select distinct %1 from 日常支出记录 order by %1").arg(column), {}};
  return {QStringLiteral("select distinct %1 from 日常支出记录").arg(column), {}};
}

BoundQuery dailyEntries(const DailySearch& s) {
  QueryFilter f;
  // An amount of 0 meets both conditions, so it shows under income and under expense.
  if (s.kind == 1) f.compare(QStringLiteral("支出金额"), Compare::GreaterOrEqual, 0);
  if (s.kind == 2) f.compare(QStringLiteral("支出金额"), Compare::LessOrEqual, 0);
  periodAsPicked(f, QStringLiteral("日期"), s.from, s.to, s.allDates);
  // Any text but 查询全部 is compared, the empty one too: entries without a description.
  f.pickEntryOrText(QStringLiteral("支出说明"), s.description, kAllEntries);
  f.pickEntryOrText(QStringLiteral("提款人"), s.person, kAllEntries);
  return {kDailyList + f.where() + kDailyOrder, f.values()};
}

BoundQuery allDailyEntries() {
  return {kDailyList + kDailyOrder, {}};
}

}  // namespace yl
