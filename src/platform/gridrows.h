#pragma once
// The rows of a data grid, held compactly: column by column, each cell a 4-byte number of a
// distinct value of its column. A five-year order-line history repeats its customers, items,
// dates and prices endlessly, so every distinct value is stored (and turned into text, a
// number or a place in the Chinese sort order) once, not once per cell.
//
// GridRows knows nothing of widgets: the grid's table model reads it, and the grid sorts,
// sums and searches it through the functions below.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QAbstractItemModel;
class QCollator;

namespace yl {

// A growing array kept in pages of kPage elements: adding never copies what is there, so a
// list of a million rows grows in even steps between the window's paints, where a single
// array copied every cell of every column at once each time it doubled.
template <class T>
class PagedVector {
 public:
  static constexpr size_t kPageBits = 14;
  static constexpr size_t kPage = size_t{1} << kPageBits;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return pages_[i >> kPageBits][i & (kPage - 1)]; }
  const T& operator[](size_t i) const { return pages_[i >> kPageBits][i & (kPage - 1)]; }
  void push_back(const T& v) {
    if ((size_ & (kPage - 1)) == 0 && (size_ >> kPageBits) == pages_.size())
      pages_.push_back(std::make_unique_for_overwrite<T[]>(kPage));
    (*this)[size_++] = v;
  }
  // Takes out the element at `i`; those after it move up one place.
  void erase(size_t i) {
    for (size_t j = i; j + 1 < size_; ++j) (*this)[j] = (*this)[j + 1];
    --size_;
  }
  // Room for `n` elements in all.
  void reserve(size_t n) {
    while (pages_.size() * kPage < n) pages_.push_back(std::make_unique_for_overwrite<T[]>(kPage));
  }
  size_t capacityBytes() const { return pages_.size() * kPage * sizeof(T); }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator(const PagedVector* v, size_t i) : v_(v), i_(i) {}
    const T& operator*() const { return (*v_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const PagedVector* v_;
    size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::vector<std::unique_ptr<T[]>> pages_;
  size_t size_ = 0;
};

// The distinct values of one column.
class ColumnValues {
 public:
  enum Kind : std::uint8_t { Null, Int, Real, Text, Blob, Other };

  ColumnValues();
  // The number of the value; 0 is always the null value.
  std::uint32_t intern(long long v);
  std::uint32_t internReal(double v);
  std::uint32_t internBytes(Kind kind, const char* bytes, int size);
  std::uint32_t intern(const QVariant& v);

  std::uint32_t size() const { return static_cast<std::uint32_t>(entries_.size()); }
  Kind kind(std::uint32_t id) const { return static_cast<Kind>(entries_[id].kind); }
  // As the database driver hands the value over (a null text for null).
  QVariant value(std::uint32_t id) const;
  // As the grid shows it: numbers short, without a trailing ".0".
  QString text(std::uint32_t id) const;
  bool blank(std::uint32_t id) const;
  // A number, or a text that is wholly a number ("0007", " 12.5 ").
  std::optional<double> number(std::uint32_t id) const;
  // Held as a number (not a text that happens to look like one).
  bool numeric(std::uint32_t id) const { return kind(id) == Int || kind(id) == Real; }

 private:
  struct Entry {
    std::uint64_t payload;  // the integer, the double's bits, or the offset of the bytes
    std::uint32_t size;     // bytes of a text or blob
    std::uint8_t kind;
  };
  std::uint32_t find(std::uint64_t hash, Kind kind, std::uint64_t payload, const char* bytes, int size);
  std::uint32_t add(Kind kind, std::uint64_t payload, const char* bytes, int size);
  void grow();
  bool same(const Entry& e, Kind kind, std::uint64_t payload, const char* bytes, int size) const;

  // The bytes of a text or blob value, kept whole in one page: Entry::payload holds the page
  // in its high half and the offset in its low half.
  const char* bytesOf(const Entry& e) const {
    return pages_[static_cast<size_t>(e.payload >> 32)].get() + (e.payload & 0xffffffffULL);
  }
  std::uint64_t keepBytes(const char* bytes, int size);

  PagedVector<Entry> entries_;
  // Open addressing: entry number + 1, 0 empty; none once the column proves to hold mostly
  // distinct values.
  std::vector<std::uint64_t> slots_;
  std::vector<std::unique_ptr<char[]>> pages_;
  size_t pageUsed_ = 0;
  size_t pageSize_ = 0;
  std::vector<QVariant> others_;  // values of other types, from a model
  std::uint32_t last_ = 0;        // the value interned last
  std::uint64_t seen_ = 0;        // values looked up
};

// A select prepared on the program's own SQLite connection, its values bound as Qt's SQLite
// driver binds them (so it finds the same rows as a QSqlQuery would), for GridRows to step.
class RowStatement {
 public:
  // Throws DbError when the statement cannot be prepared or bound.
  RowStatement(sqlite3* db, const QString& sql, const QVariantList& values);
  ~RowStatement();
  RowStatement(const RowStatement&) = delete;
  RowStatement& operator=(const RowStatement&) = delete;

  sqlite3_stmt* get() const { return st_; }
  // The field names as Qt's driver gives them: without quotes or a table in front.
  QStringList fields() const;

 private:
  sqlite3_stmt* st_ = nullptr;
};

class GridRows {
 public:
  GridRows() = default;
  GridRows(const GridRows&) = delete;
  GridRows& operator=(const GridRows&) = delete;

  // Starts a result with these fields (the statement's column names).
  void start(const QStringList& fields);
  // Reads the rows of a prepared, bound statement: at most `limit` rows (all when negative).
  // True when the statement has no more rows; throws DbError when stepping fails.
  bool readStatement(sqlite3_stmt* statement, long long limit = -1);
  // Reads every row of a model (its fields are the horizontal titles).
  void readModel(QAbstractItemModel& model);
  // Adds one row of values, in field order (for results read another way).
  void appendRow(const QVariantList& values);
  // Changes one cell (an edit of a listed row).
  void setValue(int row, int column, const QVariant& value);
  // Takes one row out (a listed row deleted); the rows after it move up one place.
  void removeRow(int row);

  int rowCount() const { return rows_; }
  int columnCount() const { return static_cast<int>(fields_.size()); }
  const QStringList& fields() const { return fields_; }
  int column(const QString& field) const { return fields_.indexOf(field); }

  std::uint32_t id(int row, int column) const {
    return cells_[static_cast<size_t>(column)][static_cast<size_t>(row)];
  }
  const PagedVector<std::uint32_t>& cells(int column) const { return cells_[static_cast<size_t>(column)]; }
  const ColumnValues& values(int column) const { return *values_[static_cast<size_t>(column)]; }
  QVariant value(int row, int column) const { return values(column).value(id(row, column)); }
  QString text(int row, int column) const { return values(column).text(id(row, column)); }

  // The place of each distinct value of a column in the grid's order: blanks first (0); a
  // column whose filled cells are all numbers by value; any other by the Chinese collation
  // of the shown text (pinyin, letter case ignored). Equal values share a place. Worked
  // out once per column and kept.
  const std::vector<std::uint32_t>& ranks(int column, const QCollator& collator) const;
  // Whether a column sorts by number: every filled cell is a number and there is one.
  bool numberColumn(int column) const;
  // The sum of the numbers of a column, added in the order of the rows.
  double sum(int column) const;
  // Approximate bytes held, for measuring.
  size_t bytes() const;

 private:
  QStringList fields_;
  std::vector<PagedVector<std::uint32_t>> cells_;
  std::vector<std::unique_ptr<ColumnValues>> values_;
  int rows_ = 0;
  mutable std::vector<std::vector<std::uint32_t>> ranks_;
  mutable std::vector<std::vector<double>> numbers_;  // NaN where no number
};

struct SortKey {
  int column;
  bool descending;
};

// The rows in the order of the keys (first key first); rows equal in every key keep the
// order of the query. Returns the row numbers in the order shown.
std::vector<std::uint32_t> sortedRows(const GridRows& rows, const std::vector<SortKey>& keys,
                                      const QCollator& collator);

}  // namespace yl
