/*
 * Builds a list window's where-clause one condition at a time. Each public method checks its
 * column names with plainName and turns the operator's choice into one condition text with "?"
 * placeholders. It hands that text and its values to add(), which appends both in the same order.
 * Conditions over several columns are joined by joinedOr, so an or-group arrives already in
 * parentheses. where() joins what was collected with "and", and values() must be bound in the
 * order the conditions were added. Methods that can return without a condition check their columns
 * first, so a wrong name throws even when nothing is chosen.
 */
#include "platform/filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"

namespace yl {

namespace {

// Accepts a double-quoted name with at least one inner character and no quote inside ("1" passes,
// "" fails). Otherwise it needs one or two dot-separated parts, each non-empty, not starting with
// a digit, and made only of letters, digits and "_". So "商品.编号" passes, while "a.b.c", "1a" and "a
// b" fail.
bool plainName(const QString& name) {
  if (name.size() >= 3 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    return !name.mid(1, name.size() - 2).contains(QLatin1Char('"'));
  // A quoted name too short for the test above falls through to here and fails on its '"'
  // character.
  const QStringList parts = name.split(QLatin1Char('.'));
  if (parts.size() > 2) return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || part.front().isDigit()) return false;
    for (const QChar ch : part)
      if (!ch.isLetterOrNumber() && ch != QLatin1Char('_')) return false;
  }
  return true;
}

// Column names go into the statement text, so each must be a plain name from the code.
const QString& checked(const QString& column) {
  if (!plainName(column)) throw std::invalid_argument("not a column name: " + column.toStdString());
  return column;
}

// A single part comes back bare. Several are each wrapped and the group wrapped again: {"a = ?",
// "b = ?"} gives "((a = ?) or (b = ?))", so an "and" joined after it cannot split the or.
QString joinedOr(const QStringList& parts) {
  if (parts.size() == 1) return parts.front();
  QStringList wrapped;
  for (const QString& p : parts) wrapped << QLatin1Char('(') + p + QLatin1Char(')');
  return QLatin1Char('(') + wrapped.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString operatorText(Compare op) {
  switch (op) {
    case Compare::Equal:
      return QStringLiteral("=");
    case Compare::NotEqual:
      return QStringLiteral("<>");
    case Compare::Less:
      return QStringLiteral("<");
    case Compare::LessOrEqual:
      return QStringLiteral("<=");
    case Compare::Greater:
      return QStringLiteral(">");
    case Compare::GreaterOrEqual:
      return QStringLiteral(">=");
  }
  // Reached only for a value outside the enum's named ones, which falls back to "=".
  return QStringLiteral("=");
}

// "?" outside quoted text and identifiers.
int placeholders(const QString& sql) {
  int n = 0;
  QChar quote;
  for (const QChar ch : sql) {
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
    } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
      quote = ch;
    } else if (ch == QLatin1Char('?')) {
      ++n;
    }
  }
  return n;
}

}  // namespace

// The one place conditions and values grow; callers list values in the order their "?" appear,
// which keeps values_ aligned with where().
QueryFilter& QueryFilter::add(const QString& sql, const Values& values) {
  conditions_ << sql;
  values_ += values;
  return *this;
}

QueryFilter& QueryFilter::dateRange(const QString& column, const QDate& from, const QDate& to,
                                    bool allDates) {
  return dateRange(QStringList{column}, from, to, allDates);
}

QueryFilter& QueryFilter::dateRange(const QStringList& columns, const QDate& from, const QDate& to,
                                    bool allDates) {
  for (const QString& c : columns) checked(c);
  if (allDates || !from.isValid() || !to.isValid() || columns.isEmpty()) return *this;
  const Values days = periodDays(from, to);
  QStringList parts;
  Values values;
  for (const QString& c : columns) {
    parts << c + QStringLiteral(" between ? and ?");
    // Each column binds its own pair of days, so two columns give four values: first, last, first,
    // last.
    values << days;
  }
  return add(joinedOr(parts), values);
}

Values QueryFilter::periodDays(const QDate& from, const QDate& to) {
  // A reversed pick is swapped: from 2027-01-01 to 2026-12-31 binds the 2026 day first, then the
  // 2027 day.
  return to < from ? Values{isoDate(to), isoDate(from)} : Values{isoDate(from), isoDate(to)};
}

QueryFilter& QueryFilter::dateRange(const QString& column, const QDateTimeEdit* from, const QDateTimeEdit* to,
                                    const QCheckBox* allDates) {
  return dateRange(QStringList{column}, from, to, allDates);
}

QueryFilter& QueryFilter::dateRange(const QStringList& columns, const QDateTimeEdit* from,
                                    const QDateTimeEdit* to, const QCheckBox* allDates) {
  // A missing date edit gives an invalid date and therefore no condition; a missing tick box
  // counts as unticked.
  return dateRange(columns, from ? from->date() : QDate(), to ? to->date() : QDate(),
                   allDates && allDates->isChecked());
}

QueryFilter& QueryFilter::pickEntryOrText(const QString& column, const QString& text,
                                          const QString& firstEntry, PickText as) {
  return pickEntryOrText(QStringList{column}, text, firstEntry, as);
}

QueryFilter& QueryFilter::pickEntryOrText(const QStringList& columns, const QString& text,
                                          const QString& firstEntry, PickText as) {
  for (const QString& c : columns) checked(c);
  // Compared exactly and before any trimming, so only the first entry as it stands means
  // everything.
  if (text == firstEntry) return *this;
  return pickedText(columns, text, as);
}

QueryFilter& QueryFilter::textOrEmptyGroup(const QString& column, const QString& text) {
  // There is no first entry here, so an empty or blank text always selects the rows without a
  // value.
  return pickedText(QStringList{checked(column)}, text, PickText::Trimmed);
}

QueryFilter& QueryFilter::pickEntryOrText(const QStringList& columns, const QComboBox* combo, PickText as) {
  for (const QString& c : columns) checked(c);
  // A combo without items has no first entry, so its current text goes on to pickedText and
  // becomes a condition, the empty text included.
  if (!combo || (combo->count() > 0 && combo->currentText() == combo->itemText(0))) return *this;
  return pickedText(columns, combo->currentText(), as);
}

QueryFilter& QueryFilter::pickedText(const QStringList& columns, const QString& text, PickText as) {
  // Trimming comes before the empty test: "  " means the empty entry when trimmed, but as typed it
  // must equal the blanks.
  const QString t = as == PickText::Trimmed ? text.trimmed() : text;
  if (!t.isEmpty()) return equals(columns, t);
  // Guarded here because the empty branch does not pass through equals, which has its own guard.
  if (columns.isEmpty()) throw std::invalid_argument("no column to compare with");
  // The empty entry: rows whose column is empty, or holds nothing at all. Written so that no
  // index of the column is searched: a third of a history's lines are a walk-in's, and read in
  // the list's order the first screen shows at once.
  QStringList parts;
  Values values;
  for (const QString& c : columns) {
    parts << QStringLiteral("coalesce(") + c + QStringLiteral(", '') = ?");
    values << QStringLiteral("");
  }
  return add(joinedOr(parts), values);
}

QueryFilter& QueryFilter::equals(const QString& column, const QVariant& value) {
  return compare(column, Compare::Equal, value);
}

QueryFilter& QueryFilter::equals(const QStringList& columns, const QVariant& value) {
  if (columns.isEmpty()) throw std::invalid_argument("no column to compare with");
  QStringList parts;
  Values values;
  for (const QString& c : columns) {
    parts << checked(c) + QStringLiteral(" = ?");
    values << value;
  }
  return add(joinedOr(parts), values);
}

QueryFilter& QueryFilter::notEquals(const QString& column, const QVariant& value) {
  return compare(column, Compare::NotEqual, value);
}

QueryFilter& QueryFilter::compare(const QString& column, Compare op, const QVariant& value) {
  // compare("数量", Compare::Less, 5) adds "数量 < ?" with 5 bound.
  return add(checked(column) + QLatin1Char(' ') + operatorText(op) + QStringLiteral(" ?"), {value});
}

bool QueryFilter::compareTyped(const QString& column, Compare op, const QString& typed) {
  checked(column);
  // The column is checked before parsing, so a wrong name throws even for text that is no number;
  // the parsed double is bound, not the typed text.
  const std::optional<double> n = parseNumber(typed);
  if (!n) return false;
  compare(column, op, *n);
  return true;
}

QueryFilter& QueryFilter::contains(const QString& column, const QString& text) {
  return contains(QStringList{column}, text);
}

QueryFilter& QueryFilter::contains(const QStringList& columns, const QString& text) {
  return containsText(columns, text.trimmed());
}

QueryFilter& QueryFilter::containsAsTyped(const QString& column, const QString& text) {
  return containsText(QStringList{column}, text);
}

QueryFilter& QueryFilter::containsText(const QStringList& columns, const QString& t) {
  if (columns.isEmpty()) throw std::invalid_argument("no column to search");
  for (const QString& c : columns) checked(c);
  if (t.isEmpty()) return *this;
  // Built once and bound once per column: "50%" becomes "%50\%%", so the percent sign matches only
  // itself.
  const QString pattern = containsPattern(t);
  QStringList parts;
  Values values;
  for (const QString& c : columns) {
    // The C++ "\\" puts a single backslash into the statement as the escape character.
    parts << c + QStringLiteral(" like ? escape '\\'");
    values << pattern;
  }
  return add(joinedOr(parts), values);
}

QueryFilter& QueryFilter::condition(const QString& sql, const Values& values) {
  if (sql.trimmed().isEmpty()) throw std::invalid_argument("empty condition");
  // Each "?" outside quotes needs one value: "a = ? or b = ?" needs exactly two.
  if (placeholders(sql) != values.size())
    throw std::invalid_argument("placeholders and values differ in number: " + sql.toStdString());
  // Wrapped so where() recognises it by its leading parenthesis and an "or" inside stays grouped.
  return add(QLatin1Char('(') + sql.trimmed() + QLatin1Char(')'), values);
}

// A single condition is returned as stored. With several, those not starting with "(" are wrapped:
// "a = ?" and "((b = ?) or (c = ?))" give " where (a = ?) and ((b = ?) or (c = ?))".
QString QueryFilter::where() const {
  if (conditions_.isEmpty()) return {};
  QStringList wrapped;
  for (const QString& c : conditions_)
    wrapped << (c.startsWith(QLatin1Char('(')) ? c : QLatin1Char('(') + c + QLatin1Char(')'));
  if (conditions_.size() == 1) return QStringLiteral(" where ") + conditions_.front();
  return QStringLiteral(" where ") + wrapped.join(QStringLiteral(" and "));
}

QString QueryFilter::allowedColumn(const QString& chosen, const QStringList& allowed) {
  const QString c = chosen.trimmed();
  for (const QString& a : allowed)
    if (a.compare(c, Qt::CaseInsensitive) == 0) return checked(a);
  throw std::invalid_argument("not a column this list offers: " + chosen.toStdString());
}

QString QueryFilter::escapeLike(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    // "a_b" becomes "a\_b", and a backslash is doubled.
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) out += QLatin1Char('\\');
    out += ch;
  }
  return out;
}

QString QueryFilter::containsPattern(const QString& text) {
  return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

void fillPickList(QComboBox* combo, const QString& firstEntry, const std::vector<QSqlRecord>& values) {
  QStringList entries{firstEntry};
  bool empty = false;
  for (const QSqlRecord& r : values) {
    const QString v = r.value(0).toString();
    if (v.isEmpty()) {
      // Only the first empty value is kept; a NULL reads as empty text, so NULL and "" share that
      // entry, while repeated non-empty values all stay.
      if (empty) continue;
      empty = true;
    }
    entries << v;
  }
  // Cleared only after the entries are built; index 0 makes the first entry current, so the combo
  // adds no condition until the operator picks.
  combo->clear();
  combo->addItems(entries);
  combo->setCurrentIndex(0);
}

}  // namespace yl
