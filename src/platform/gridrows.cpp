#include "platform/gridrows.h"

#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

#include "core/numbers.h"
#include "core/sql.h"
#include "core/values.h"

namespace yl {

namespace {

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

std::uint64_t hashNumber(int kind, std::uint64_t bits) {
  return mix(bits ^ (static_cast<std::uint64_t>(kind) * 0x5bd1e995ULL));
}

std::uint64_t hashBytes(const char* p, int n) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ static_cast<std::uint64_t>(n);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ mix(w)) * 0x100000001b3ULL;
  }
  std::uint64_t tail = 0;
  if (i < n) std::memcpy(&tail, p + i, static_cast<size_t>(n - i));
  return mix(h ^ tail);
}

// The same test as parseNumber() for plain ASCII text, without building a QString or
// running a regular expression: optional sign, digits with at most one point, exponent.
std::optional<double> asciiNumber(const char* p, int n) {
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  int b = 0, e = n;
  while (b < e && space(p[b])) ++b;
  while (e > b && space(p[e - 1])) --e;
  int i = b;
  if (i < e && (p[i] == '+' || p[i] == '-')) ++i;
  int digits = 0;
  while (i < e && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  if (i < e && p[i] == '.') {
    ++i;
    while (i < e && p[i] >= '0' && p[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < e && (p[i] == 'e' || p[i] == 'E')) {
    ++i;
    if (i < e && (p[i] == '+' || p[i] == '-')) ++i;
    int exp = 0;
    while (i < e && p[i] >= '0' && p[i] <= '9') ++i, ++exp;
    if (exp == 0) return std::nullopt;
  }
  if (i != e) return std::nullopt;
  const std::string s(p + b, static_cast<size_t>(e - b));
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Binds a value as Qt's SQLite driver does, so a statement finds the same rows either way.
int bindValue(sqlite3_stmt* st, int i, const QVariant& v) {
  const bool null = [&] {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
      case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
      case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
      case QMetaType::QDate:
        return !v.toDate().isValid();
      case QMetaType::QTime:
        return !v.toTime().isValid();
      case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
      default:
        return false;
    }
  }();
  if (null) return sqlite3_bind_null(st, i);
  auto text = [&](const QString& s) {
    const QByteArray b = s.toUtf8();
    return sqlite3_bind_text(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
  };
  switch (v.typeId()) {
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
      return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
      return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong:
      return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime:
      return text(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
      return text(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
      return text(v.toString());
  }
}

}  // namespace

// ---- a select to step -----------------------------------------------------------------------

RowStatement::RowStatement(sqlite3* db, const QString& sql, const QVariantList& values) {
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st_, nullptr) != SQLITE_OK ||
      !st_) {
    const DbError error = engineError(db);
    sqlite3_finalize(st_);
    st_ = nullptr;
    throw error;
  }
  if (sqlite3_bind_parameter_count(st_) != values.size()) {
    sqlite3_finalize(st_);
    st_ = nullptr;
    throw engineError(SQLITE_RANGE, QStringLiteral("parameter count mismatch"));
  }
  for (int i = 0; i < values.size(); ++i)
    if (bindValue(st_, i + 1, values[i]) != SQLITE_OK) {
      const DbError error = engineError(db);
      sqlite3_finalize(st_);
      st_ = nullptr;
      throw error;
    }
}

RowStatement::~RowStatement() {
  sqlite3_finalize(st_);
}

QStringList RowStatement::fields() const {
  QStringList out;
  for (int c = 0; c < sqlite3_column_count(st_); ++c) {
    QString name = QString::fromUtf8(sqlite3_column_name(st_, c));
    name.remove(QLatin1Char('"'));
    out << name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
  }
  return out;
}

// ---- distinct values ------------------------------------------------------------------------

ColumnValues::ColumnValues() {
  entries_.push_back({0, 0, Null});
  slots_.assign(64, 0);
}

bool ColumnValues::same(const Entry& e, Kind kind, std::uint64_t payload, const char* bytes, int size) const {
  if (e.kind != kind) return false;
  if (kind == Text || kind == Blob)
    return e.size == static_cast<std::uint32_t>(size) &&
           (size == 0 || std::memcmp(bytesOf(e), bytes, static_cast<size_t>(size)) == 0);
  return e.payload == payload;
}

namespace {

// A value's home slot: the top bits of its hash, as many as the table's size takes. The slot
// keeps the hash's high half, so a larger table places it again without reading the value.
std::uint32_t homeOf(std::uint64_t slot, size_t tableSize) {
  const int bits = std::countr_zero(static_cast<std::uint64_t>(tableSize));
  return bits == 0 ? 0 : static_cast<std::uint32_t>((slot >> 32) >> (32 - bits));
}

}  // namespace

std::uint32_t ColumnValues::find(std::uint64_t hash, Kind kind, std::uint64_t payload, const char* bytes,
                                 int size) {
  ++seen_;
  if (slots_.empty()) return add(kind, payload, bytes, size);
  // A slot holds the high half of the value's hash beside its number, so a probe touches
  // the value itself only when the hashes agree.
  const std::uint64_t high = hash & 0xffffffff00000000ULL;
  const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
  for (std::uint32_t s = homeOf(high, slots_.size());; s = (s + 1) & mask) {
    const std::uint64_t slot = slots_[s];
    if (slot == 0) {
      const std::uint32_t id = add(kind, payload, bytes, size);
      slots_[s] = high | (id + 1);
      if (entries_.size() * 2 > slots_.size()) grow();
      return id;
    }
    if ((slot & 0xffffffff00000000ULL) == high) {
      const auto at = static_cast<std::uint32_t>(slot) - 1;
      if (same(entries_[at], kind, payload, bytes, size)) return last_ = at;
    }
  }
}

std::uint64_t ColumnValues::keepBytes(const char* bytes, int size) {
  // Pages filled one after another, from 4 KB doubling up to a megabyte, so a short list
  // holds little; a longer value has a page of its own.
  constexpr size_t kFirstBytesPage = size_t{1} << 12, kBytesPage = size_t{1} << 20;
  const auto n = static_cast<size_t>(size);
  if (pages_.empty() || pageUsed_ + n > pageSize_) {
    pageSize_ = std::max(pages_.empty() ? kFirstBytesPage : std::min(kBytesPage, pageSize_ * 2), n);
    pages_.push_back(std::make_unique_for_overwrite<char[]>(pageSize_));
    pageUsed_ = 0;
  }
  if (n > 0) std::memcpy(pages_.back().get() + pageUsed_, bytes, n);
  const std::uint64_t at = (static_cast<std::uint64_t>(pages_.size() - 1) << 32) | pageUsed_;
  pageUsed_ += n;
  return at;
}

std::uint32_t ColumnValues::add(Kind kind, std::uint64_t payload, const char* bytes, int size) {
  Entry e{payload, static_cast<std::uint32_t>(size), kind};
  if (kind == Text || kind == Blob) {
    e.payload = keepBytes(bytes, size);
  }
  const std::uint32_t id = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back(e);
  return last_ = id;
}

void ColumnValues::grow() {
  // A column of serials, cards, names or phone numbers hardly repeats a value: looking each
  // one up costs more than it saves (the table outgrows the processor's caches), so once a
  // thousand values have come and more than half of them were new, its values are simply
  // kept one after another (repeats on consecutive rows are still caught).
  if (entries_.size() >= 1024 && entries_.size() * 2 > seen_) {
    slots_.clear();
    slots_.shrink_to_fit();
    return;
  }
  // Each slot goes to its home in the larger table from the hash it keeps: no value is read
  // or hashed again, and slots in home order land in home order, so half a million values
  // move in a few milliseconds between two steps of the select.
  std::vector<std::uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
  for (const std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::uint32_t s = homeOf(slot, slots_.size());
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = slot;
  }
}

// Lines of one order follow each other and repeat its date, customer and card: the value of
// the row before is the likeliest and costs no hashing.
std::uint32_t ColumnValues::intern(long long v) {
  const auto p = static_cast<std::uint64_t>(v);
  if (same(entries_[last_], Int, p, nullptr, 0)) return last_;
  return find(hashNumber(Int, p), Int, p, nullptr, 0);
}

std::uint32_t ColumnValues::internReal(double v) {
  const auto p = std::bit_cast<std::uint64_t>(v);
  if (same(entries_[last_], Real, p, nullptr, 0)) return last_;
  return find(hashNumber(Real, p), Real, p, nullptr, 0);
}

std::uint32_t ColumnValues::internBytes(Kind kind, const char* bytes, int size) {
  if (same(entries_[last_], kind, 0, bytes, size)) return last_;
  return find(hashBytes(bytes, size) + kind, kind, 0, bytes, size);
}

std::uint32_t ColumnValues::intern(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return intern(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return internReal(v.toDouble());
    case QMetaType::QString: {
      const QByteArray b = v.toString().toUtf8();
      return internBytes(Text, b.constData(), static_cast<int>(b.size()));
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return internBytes(Blob, b.constData(), static_cast<int>(b.size()));
    }
    default:
      break;
  }
  // Dates, flags and the like from a model: kept as they are, one entry each.
  others_.push_back(v);
  const std::uint32_t id = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({others_.size() - 1, 0, Other});
  return id;
}

QVariant ColumnValues::value(std::uint32_t id) const {
  const Entry& e = entries_[id];
  switch (e.kind) {
    case Int:
      return QVariant(static_cast<qlonglong>(e.payload));
    case Real:
      return QVariant(std::bit_cast<double>(e.payload));
    case Text:
      return QVariant(QString::fromUtf8(bytesOf(e), e.size));
    case Blob:
      return QVariant(QByteArray(bytesOf(e), e.size));
    case Other:
      return others_[e.payload];
    default:
      return QVariant(QMetaType::fromType<QString>());
  }
}

QString ColumnValues::text(std::uint32_t id) const {
  const Entry& e = entries_[id];
  switch (e.kind) {
    case Int:
      return QString::number(static_cast<qlonglong>(e.payload));
    case Real:
      return numText(std::bit_cast<double>(e.payload));
    case Text:
    case Blob:
      return QString::fromUtf8(bytesOf(e), e.size);
    case Other: {
      const QVariant& v = others_[e.payload];
      if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return numText(v.toDouble());
      return v.toString();
    }
    default:
      return QString();
  }
}

bool ColumnValues::blank(std::uint32_t id) const {
  const Entry& e = entries_[id];
  switch (e.kind) {
    case Null:
      return true;
    case Text:
      return e.size == 0;
    case Other:
      return isBlankValue(others_[e.payload]);
    default:
      return false;
  }
}

std::optional<double> ColumnValues::number(std::uint32_t id) const {
  if (blank(id)) return std::nullopt;
  const Entry& e = entries_[id];
  switch (e.kind) {
    case Int:
      return static_cast<double>(static_cast<long long>(e.payload));
    case Real:
      return std::bit_cast<double>(e.payload);
    case Text:
    case Blob: {
      const char* p = bytesOf(e);
      const int n = static_cast<int>(e.size);
      bool ascii = true;
      for (int i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(p[i]) < 0x80;
      // Beyond ASCII (a full-width space around the digits, say) the text takes the long way.
      return ascii ? asciiNumber(p, n) : parseNumber(QString::fromUtf8(p, n));
    }
    case Other: {
      const QVariant& v = others_[e.payload];
      if (isNumericValue(v)) return v.toDouble();
      return parseNumber(v.toString());
    }
    default:
      return std::nullopt;
  }
}

// ---- rows -----------------------------------------------------------------------------------

void GridRows::start(const QStringList& fields) {
  fields_ = fields;
  rows_ = 0;
  cells_.clear();
  cells_.resize(static_cast<size_t>(fields.size()));
  values_.clear();
  for (qsizetype i = 0; i < fields.size(); ++i) values_.push_back(std::make_unique<ColumnValues>());
  ranks_.assign(static_cast<size_t>(fields.size()), {});
  numbers_.assign(static_cast<size_t>(fields.size()), {});
}

bool GridRows::readStatement(sqlite3_stmt* st, long long limit) {
  const int n = columnCount();
  for (long long read = 0; limit < 0 || read < limit; ++read) {
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) throw engineError(sqlite3_db_handle(st));
    for (int c = 0; c < n; ++c) {
      ColumnValues& values = *values_[static_cast<size_t>(c)];
      std::uint32_t id = 0;
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
          id = values.intern(static_cast<long long>(sqlite3_column_int64(st, c)));
          break;
        case SQLITE_FLOAT:
          id = values.internReal(sqlite3_column_double(st, c));
          break;
        case SQLITE_TEXT: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
          id = values.internBytes(ColumnValues::Text, p, sqlite3_column_bytes(st, c));
          break;
        }
        case SQLITE_BLOB: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(st, c));
          id = values.internBytes(ColumnValues::Blob, p, sqlite3_column_bytes(st, c));
          break;
        }
        default:
          break;
      }
      cells_[static_cast<size_t>(c)].push_back(id);
    }
    ++rows_;
  }
  return false;
}

void GridRows::readModel(QAbstractItemModel& model) {
  while (model.canFetchMore(QModelIndex())) model.fetchMore(QModelIndex());
  QStringList fields;
  for (int c = 0; c < model.columnCount(); ++c)
    fields << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  start(fields);
  const int rows = model.rowCount();
  for (int c = 0; c < fields.size(); ++c) {
    auto& cells = cells_[static_cast<size_t>(c)];
    cells.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r)
      cells.push_back(values_[static_cast<size_t>(c)]->intern(model.index(r, c).data()));
  }
  rows_ = rows;
}

void GridRows::appendRow(const QVariantList& values) {
  for (int c = 0; c < columnCount(); ++c)
    cells_[static_cast<size_t>(c)].push_back(
        c < values.size() ? values_[static_cast<size_t>(c)]->intern(values[c]) : 0);
  ++rows_;
}

void GridRows::setValue(int row, int column, const QVariant& value) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return;
  const auto c = static_cast<size_t>(column);
  // The places and numbers kept belong to distinct values, not to cells: they stay right.
  cells_[c][static_cast<size_t>(row)] = values_[c]->intern(value);
}

void GridRows::removeRow(int row) {
  if (row < 0 || row >= rows_) return;
  // The distinct values stay: places and numbers kept for them stay right.
  for (auto& cells : cells_) cells.erase(static_cast<size_t>(row));
  --rows_;
}

bool GridRows::numberColumn(int column) const {
  const ColumnValues& v = values(column);
  bool any = false;
  for (std::uint32_t id = 1; id < v.size(); ++id) {
    if (v.blank(id)) continue;
    if (!v.number(id)) return false;
    any = true;
  }
  return any;
}

const std::vector<std::uint32_t>& GridRows::ranks(int column, const QCollator& collator) const {
  auto& out = ranks_[static_cast<size_t>(column)];
  const ColumnValues& v = values(column);
  if (out.size() == v.size()) return out;
  out.assign(v.size(), 0);
  std::vector<std::uint32_t> ids;
  ids.reserve(v.size());
  for (std::uint32_t id = 1; id < v.size(); ++id)
    if (!v.blank(id)) ids.push_back(id);
  if (numberColumn(column)) {
    std::vector<double> num(v.size());
    for (std::uint32_t id : ids) num[id] = *v.number(id);
    std::sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return num[a] < num[b]; });
    std::uint32_t rank = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i == 0 || num[ids[i]] != num[ids[i - 1]]) ++rank;
      out[ids[i]] = rank;
    }
  } else {
    // Each distinct text gets its collation key once (a column kept without looking values
    // up may hold a text more than once); comparing keys gives the collator's order.
    std::vector<QCollatorSortKey> keys;
    std::vector<std::uint32_t> keyOf(v.size());
    QHash<QString, std::uint32_t> seen;
    for (std::uint32_t id : ids) {
      const QString t = v.text(id);
      auto it = seen.constFind(t);
      if (it == seen.cend()) {
        it = seen.insert(t, static_cast<std::uint32_t>(keys.size()));
        keys.push_back(collator.sortKey(t));
      }
      keyOf[id] = *it;
    }
    std::vector<std::uint32_t> at(keys.size());
    std::iota(at.begin(), at.end(), 0U);
    std::sort(at.begin(), at.end(),
              [&](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<std::uint32_t> rankOf(keys.size());
    std::uint32_t rank = 0;
    for (size_t i = 0; i < at.size(); ++i) {
      if (i == 0 || keys[at[i]].compare(keys[at[i - 1]]) != 0) ++rank;
      rankOf[at[i]] = rank;
    }
    for (std::uint32_t id : ids) out[id] = rankOf[keyOf[id]];
  }
  return out;
}

double GridRows::sum(int column) const {
  auto& num = numbers_[static_cast<size_t>(column)];
  const ColumnValues& v = values(column);
  if (num.size() != v.size()) {
    num.assign(v.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::uint32_t id = 1; id < v.size(); ++id)
      if (const auto x = v.number(id)) num[id] = *x;
  }
  double total = 0;
  for (std::uint32_t id : cells(column)) {
    const double x = num[id];
    if (!std::isnan(x)) total += x;
  }
  return total;
}

size_t GridRows::bytes() const {
  size_t n = 0;
  for (const auto& c : cells_) n += c.capacityBytes();
  return n;
}

std::vector<std::uint32_t> sortedRows(const GridRows& rows, const std::vector<SortKey>& keys,
                                      const QCollator& collator) {
  const auto n = static_cast<size_t>(rows.rowCount());
  std::vector<std::uint32_t> order(n), next(n);
  std::iota(order.begin(), order.end(), 0U);
  // Stable counting sorts from the last key to the first: each pass keeps the order of the
  // passes before it among equal places, and the first pass keeps the query's order.
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
    const auto& rank = rows.ranks(k->column, collator);
    const auto& cells = rows.cells(k->column);
    const std::uint32_t top = rank.empty() ? 0 : *std::max_element(rank.begin(), rank.end());
    auto place = [&](std::uint32_t row) {
      const std::uint32_t r = rank[cells[row]];
      return k->descending ? top - r : r;
    };
    std::vector<std::uint32_t> start(static_cast<size_t>(top) + 2, 0);
    for (std::uint32_t row : order) ++start[place(row) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    for (std::uint32_t row : order) next[start[place(row)]++] = row;
    order.swap(next);
  }
  return order;
}

}  // namespace yl
