#pragma once
// The read-only data grid of every list and report window.
//
// A window gives the grid its columns and a bound select (load()), or a model of its own;
// the grid holds every row compactly (see gridrows.h), shows the columns in
// the order given with their titles and pixel widths, and keeps a footer row under them:
// a fixed label, the number of rows or the sum of a column (shown as a short number, "0"
// over no rows). Clicking a column title sorts the loaded rows by that column (Ctrl+click
// adds further columns; clicking the same title again reverses it); the window may colour a
// row's text by what the row holds; Ctrl+F opens the find dialog and F3 finds the next match.
//
//   grid->setColumns({
//       GridColumn("会员卡号", "会员卡号", 90).label("合计会员人数"),
//       GridColumn("会员姓名", "会员姓名", 80).count(),
//       GridColumn("卡内金额", "卡内金额/次数", 100).sum(),
//   });
//   grid->load(app.db(), "select * from 会员信息 where 会员类型 = ?", {type});
//   grid->setDialogs(&app.dialogs()); // enables the find dialog
//   grid->value(QStringLiteral("会员卡号"));  // the current row's card number
//
// In a window's .ui file the grid is a QWidget promoted to yl::DataGrid (header
// "platform/datagrid.h") under the control's given name.
//
// A large result shows its first screen at once and reads the rest in short steps while
// the window keeps painting (a busy cursor meanwhile); anything that needs every row
// (rowCount(), the footer, sorting, finding, content()) waits for the rest first. Sorting,
// sums and finding work on each column's distinct values, so a million rows take a moment,
// not a minute.
#include <QColor>
#include <QDialog>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "core/longwork.h"
#include "core/sql.h"

class QAbstractItemModel;
class QSqlDatabase;
class QSqlQueryModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTableView;
class QTimer;

namespace yl {

class Dialogs;

// Runs a bound select into `model` for a grid (the model reads its rows back and forth, which
// the forward-only statements of core/sql.h cannot). Throws DbError when the select fails,
// leaving the model as it was.
void loadQuery(QSqlQueryModel& model, const QSqlDatabase& db, const QString& sql, const Values& values = {});

// What the footer row shows under a column.
enum class FooterKind { None, Text, Count, Sum };

// One column: the query field it shows, its title (the field name when empty) and its width
// in pixels. The setters chain: GridColumn("数量", "", 80).centred().sum().
struct GridColumn {
  GridColumn(QString field, QString title = QString(), int width = 64)
      : field(std::move(field)), title(std::move(title)), width(width) {}

  QString field;
  QString title;
  int width = 64;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool visible = true;  // a hidden column is neither shown nor exported, but value() reads it
  FooterKind footer = FooterKind::None;
  QString footerText;

  GridColumn& centred() { return align(Qt::AlignHCenter); }
  GridColumn& right() { return align(Qt::AlignRight); }
  GridColumn& align(Qt::Alignment horizontal) {
    alignment = horizontal | Qt::AlignVCenter;
    return *this;
  }
  GridColumn& hidden() {
    visible = false;
    return *this;
  }
  GridColumn& label(const QString& text) {
    footer = FooterKind::Text;
    footerText = text;
    return *this;
  }
  GridColumn& count() {
    footer = FooterKind::Count;
    return *this;
  }
  GridColumn& sum() {
    footer = FooterKind::Sum;
    return *this;
  }
};

// The grid's content as shown, for export: the visible columns in order and every row in
// the order shown. Numeric values stay numbers; every other cell is its text. The rows are
// either held in `rows` or, for a grid's export, read one at a time by `readRow` (the grid
// must stay as it is meanwhile), so a million lines are never all copied at once.
struct GridContent {
  QStringList fields;
  QStringList titles;
  std::vector<int> widths;
  std::vector<Qt::Alignment> alignments;
  std::vector<std::vector<QVariant>> rows;
  size_t readRows = 0;
  std::function<void(size_t row, std::vector<QVariant>& cells)> readRow;
  // Lets go of the cells readRow gathered, a piece at a time with long work ticking between
  // the pieces: a million rows gather millions of cells, and letting go of them in one piece
  // keeps the progress window from painting for more than a tenth of a second. Set with
  // readRow, for after the last row is read: readRow reads no row after it.
  std::function<void()> letGoOfCells;

  size_t rowCount() const { return readRow ? readRows : rows.size(); }
  // Calls `f` with each row in turn; long work running (an export) ticks on the way.
  template <class F>
  void forEachRow(F&& f) const {
    if (!readRow) {
      size_t i = 0;
      for (const auto& row : rows) {
        if ((++i & 255) == 0) LongWork::tick();
        f(row);
      }
      return;
    }
    std::vector<QVariant> row;
    for (size_t i = 0; i < readRows; ++i) {
      if ((i & 255) == 0) LongWork::tick();
      readRow(i, row);
      f(static_cast<const std::vector<QVariant>&>(row));
    }
  }
};

class GridRows;

// One row of a grid as a row-colour rule reads it (any field of the rows, shown or not).
class GridRowView {
 public:
  GridRowView(const GridRows& rows, int row) : rows_(rows), row_(row) {}
  // The cell's text as the grid shows it; empty for a field the rows do not have.
  QString text(const QString& field) const;

 private:
  const GridRows& rows_;
  int row_;
};

// The colour of a row's text; an invalid colour leaves the grid's own.
using GridRowColour = std::function<QColor(const GridRowView& row)>;

class GridModel;
class GridFooter;
class GridLoader;

class DataGrid : public QFrame {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  // ---- set-up --------------------------------------------------------------------------
  // The columns in the order shown. Fields of the model not listed here are hidden; with no
  // columns given, every field shows under its own name.
  void setColumns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  // The rows to show (not owned): the grid reads every row of the model into its own rows,
  // and again whenever the model changes, so footers and sorting cover them all.
  void setModel(QAbstractItemModel* model);
  // The model given, or after load() the rows in the query's order under its field names.
  QAbstractItemModel* model() const;
  // Runs a bound select and shows its rows; the grid owns them. Throws DbError when the
  // select fails, leaving the rows shown before. Calling it again reloads.
  void load(const QSqlDatabase& db, const QString& sql, const Values& values = {});
  // Whether rows of the last load() are still being read.
  bool isLoading() const;
  // Reads the rest of the rows of the last load() now.
  void finishLoading();
  // Reads the rest of every grid's load now: a grid still reading holds a statement open on
  // the connection, so code that closes or replaces the database calls this first.
  static void finishAllLoading();
  // Clicking a row selects the whole row (otherwise one cell).
  void setRowSelect(bool on);
  // Sorting by clicking a column title; on by default.
  void setSortable(bool on);
  bool isSortable() const { return sortable_; }
  // The hint shown when the mouse rests on the grid.
  void setHint(const QString& text);
  QString hint() const;
  void setFooterColor(const QColor& color);  // the yellow footer of several windows
  // Colours each row's text by what the row holds (the red unpaid order lines).
  void setRowColour(GridRowColour colour);
  // Where the find dialog and its "not found" notice go; without it Ctrl+F does nothing.
  void setDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
  // A menu shown on right-click, after the row under the mouse has become the current one.
  void setPopupMenu(QMenu* menu) { popup_ = menu; }

  // ---- reading -------------------------------------------------------------------------
  // Every row of the result (waits for a load in progress).
  int rowCount() const;
  // The current row in the order shown; -1 when there is none.
  int currentRow() const;
  void setCurrentRow(int row);
  // Takes the row shown at `row` out of the rows loaded, without reading the database again
  // (a deleted record leaves the list; rows added since do not join it); the footer follows
  // and the row after it, or else the last, becomes current. False when there is no such row.
  bool removeRow(int row);
  // Makes the first row in the order shown whose `field` equals `value` current, reading on
  // only as far as that row (a window that reloads keeps its line current without waiting
  // for the rest of a long result); false, and the current row unchanged, when none has it.
  bool locate(const QString& field, const QVariant& value);
  // A field of the current row (any field of the query, shown or not); invalid without one.
  QVariant value(const QString& field) const;
  // A field of a row in the order shown.
  QVariant value(int row, const QString& field) const;
  // A cell's text as shown.
  QString text(int row, const QString& field) const;
  // The current row as the operator sees it, for a write that must act on that row only:
  // its key and the listed fields. A key that is not valid: no current row.
  ShownRow shownRow(const QString& keyColumn, const QStringList& fields) const;
  // What the footer shows under a column ("" where it shows nothing).
  QString footerText(const QString& field) const;
  bool hasFooter() const;
  // The shown fields in the order shown, and a column's title.
  QStringList visibleFields() const;
  QString title(const QString& field) const;
  int columnWidth(const QString& field) const;
  // Every row as shown; `streamed` leaves the rows to be read one at a time (see GridContent).
  GridContent content(bool streamed = false) const;
  // The table itself (for keyboard and mouse tests, and for grabbing).
  QTableView* view() const { return view_; }

  // ---- sorting -------------------------------------------------------------------------
  // Sorts by `field`; with `add`, by the columns already chosen and then by this one.
  void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder, bool add = false);
  // Back to the order of the query.
  void clearSort();

  // ---- finding -------------------------------------------------------------------------
  // Finds the next row after the current one (wrapping round) with a cell that contains
  // `text` (case-insensitive), or equals it with `wholeCell`, in `field` or, when empty, in
  // any shown column; makes it current. False when no row matches.
  bool findNext(const QString& text, const QString& field = QString(), bool wholeCell = false);
  // Opens the find dialog through the dialogs; a search that finds nothing says so.
  void showFind();
  // Repeats the last search (F3); opens the dialog when there was none.
  void findAgain();

 signals:
  void doubleClicked();
  // Enter or Return pressed in the grid.
  void enterPressed();
  void currentRowChanged(int row);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyLayout();
  void titleClicked(int section);
  void showPopup(const QPoint& pos);
  void sourceReset();
  void sourceChanged();
  void readModel(bool keepRow);
  void loadMore();
  bool readOn(const std::function<bool()>& more);
  void loaded();
  void applySort();
  void syncScrollBar();
  void notFound(const QString& text);

  std::vector<GridColumn> columns_;  // before the model, which reads it
  QTableView* view_ = nullptr;
  GridFooter* footer_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  std::unique_ptr<GridModel> rows_;
  std::unique_ptr<GridLoader> loader_;  // the statement of a load still being read
  QTimer* more_ = nullptr;              // reads the next rows of that load
  QAbstractItemModel* model_ = nullptr;
  bool sortable_ = true;
  Dialogs* dialogs_ = nullptr;
  QMenu* popup_ = nullptr;
  QMetaObject::Connection sourceConnections_[6];
  struct Key {
    int column;
    Qt::SortOrder order;
  };
  std::vector<Key> keys_;
  QString lastFind_;
  QString lastFindField_;
  bool lastFindWhole_ = false;
};

// The find dialog of the grid: what to look for, in which column, whole cell or part.
class GridFindDialog : public QDialog {
  Q_OBJECT
 public:
  // Opens with the last search filled in.
  GridFindDialog(const DataGrid& grid, const QString& text, const QString& field, bool wholeCell,
                 QWidget* parent = nullptr);
  QString text() const;
  QString field() const;  // empty: every column
  bool wholeCell() const;

 private:
  QLineEdit* text_ = nullptr;
  QComboBox* field_ = nullptr;
  QCheckBox* whole_ = nullptr;
};

}  // namespace yl
