#pragma once
// The filter of a list or report window: the conditions the operator chose, turned into one
// where-clause and one list of bound values, which the list statement and its sum statements
// share.
//
//   QueryFilter f;
//   f.dateRange("日期", ui->DateTimePicker1, ui->DateTimePicker2, ui->CheckBox1)
//       .pickEntryOrText({"商品编号", "商品名称"}, ui->ComboBox1)  // first entry: all goods
//       .equals("付款方式", "散客");
//   grid->load(db, "select * from 商品销售记录" + f.where() + " order by 日期", f.values());
//   value(db, "select sum(总售价) from 商品销售记录" + f.where(), f.values());
//
// A filter is a plain value: widgets are read when a condition is added, and a copy can take
// further conditions for one sum (the cash takings are the period's rows minus the charges).
//
// Column names are written into the statement, so they come from the window's code, never
// from what the operator typed; each is checked to be a plain column name (letters, digits,
// "_", "table.column", or a double-quoted name such as "1") and a wrong one throws
// std::invalid_argument. A column the operator chooses from a list goes through
// allowedColumn() first. Every value is bound.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

#include "core/sql.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;

namespace yl {

// The entry of a pick list that stands for no condition.
inline const QString kAllEntries = QStringLiteral("查询全部");

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// How the text of a pick list is compared with the column.
enum class PickText { Trimmed, AsTyped };

class QueryFilter {
 public:
  // ---- dates ---------------------------------------------------------------------------
  // `column BETWEEN first AND last` as "yyyy-MM-dd", both days included; nothing when
  // `allDates` (the ticked "查询全部日期") or a date is invalid. A period covers the days
  // between its two dates whichever was picked first (2027-01-01 .. 2026-12-31 is the last
  // day of 2026 and the first of 2027), as the shop's lists always took it; a printed period
  // still shows the dates as picked.
  QueryFilter& dateRange(const QString& column, const QDate& from, const QDate& to, bool allDates = false);
  QueryFilter& dateRange(const QString& column, const QDateTimeEdit* from, const QDateTimeEdit* to,
                         const QCheckBox* allDates = nullptr);
  // A row counts when any of the columns falls in the range (taken in or handed out then).
  QueryFilter& dateRange(const QStringList& columns, const QDate& from, const QDate& to,
                         bool allDates = false);
  QueryFilter& dateRange(const QStringList& columns, const QDateTimeEdit* from, const QDateTimeEdit* to,
                         const QCheckBox* allDates = nullptr);

  // The bound values of a period's `BETWEEN ? AND ?`: the earlier of the two dates, then the
  // later, as "yyyy-MM-dd". Every period condition of the program takes its dates from here.
  static Values periodDays(const QDate& from, const QDate& to);

  // ---- pick lists ----------------------------------------------------------------------
  // A pick list whose first entry (全部商品名称, 查询全部 …), shown as it stands, stands for
  // everything; any other text must equal one of the columns (a card number or a name), the
  // empty text included: it stands for the rows without a value there, empty or missing
  // (NULL, as a walk-in's line holds no card number). The text is compared trimmed, or as
  // typed where the window's search takes it so.
  QueryFilter& pickEntryOrText(const QString& column, const QString& text, const QString& firstEntry,
                               PickText as = PickText::Trimmed);
  QueryFilter& pickEntryOrText(const QStringList& columns, const QString& text, const QString& firstEntry,
                               PickText as = PickText::Trimmed);
  // A box without an "everything" entry (a tick box stands for that): the trimmed text equals
  // the column, the empty text standing for the rows without a value there, empty or NULL.
  QueryFilter& textOrEmptyGroup(const QString& column, const QString& text);
  // The combo's text against the combo's own first entry.
  QueryFilter& pickEntryOrText(const QStringList& columns, const QComboBox* combo,
                               PickText as = PickText::Trimmed);

  // ---- values --------------------------------------------------------------------------
  // `column = value`, always in force (text compares without letter case, as the columns do).
  QueryFilter& equals(const QString& column, const QVariant& value);
  // The value equals any of the columns.
  QueryFilter& equals(const QStringList& columns, const QVariant& value);
  QueryFilter& notEquals(const QString& column, const QVariant& value);
  // `column <op> value`, for numbers the window holds already.
  QueryFilter& compare(const QString& column, Compare op, const QVariant& value);
  // A number the operator typed: parsed first; false (and no condition) when the text is
  // not a number, so the window can say so or show nothing.
  [[nodiscard]] bool compareTyped(const QString& column, Compare op, const QString& typed);

  // ---- typed search text ---------------------------------------------------------------
  // The column contains the typed text (trimmed): `column LIKE ? ESCAPE '\'`, with "%", "_"
  // and "\" in the text matching themselves. An empty text adds no condition, so an empty
  // search box lists everything, empty columns included.
  QueryFilter& contains(const QString& column, const QString& text);
  // Any of the columns contains the text (part of a serial number, a name or a phone).
  QueryFilter& contains(const QStringList& columns, const QString& text);
  // The column contains the text exactly as typed, blanks included; an empty text adds no
  // condition, since every text contains it.
  QueryFilter& containsAsTyped(const QString& column, const QString& text);

  // ---- anything else -------------------------------------------------------------------
  // A condition written by the window with its own "?" placeholders and their values; the
  // number of placeholders must match (std::invalid_argument otherwise).
  QueryFilter& condition(const QString& sql, const Values& values = {});

  // ---- result --------------------------------------------------------------------------
  // "" without conditions, else " where " and the conditions joined by " and ", each in
  // parentheses when there are several. A condition of several parts (an or-group, the
  // window's own) is always in parentheses, so nothing joined after it changes its meaning.
  QString where() const;
  // The values bound to where()'s placeholders, in order.
  const Values& values() const { return values_; }
  bool isEmpty() const { return conditions_.isEmpty(); }
  const QStringList& conditions() const { return conditions_; }

  // The column the operator chose from a list of columns the window offers (compared
  // without letter case); throws std::invalid_argument when it is not one of them.
  static QString allowedColumn(const QString& chosen, const QStringList& allowed);
  // "%", "_" and "\" preceded by "\", for `LIKE ? ESCAPE '\'`.
  static QString escapeLike(const QString& text);
  // The bound value of `LIKE ? ESCAPE '\'` that finds `text` anywhere, its own wildcards taken
  // literally: "%" + escapeLike(text) + "%".
  static QString containsPattern(const QString& text);

 private:
  QueryFilter& add(const QString& sql, const Values& values);
  QueryFilter& containsText(const QStringList& columns, const QString& text);
  QueryFilter& pickedText(const QStringList& columns, const QString& text, PickText as);

  QStringList conditions_;
  Values values_;
};

// Fills a pick list for pickEntryOrText(): its first entry, which stands for everything, then
// the first column of `values` in their order, where an empty value and a missing one (NULL)
// are one empty entry. The first entry is current.
void fillPickList(QComboBox* combo, const QString& firstEntry, const std::vector<QSqlRecord>& values);

}  // namespace yl
