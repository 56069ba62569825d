#pragma once
// The editable string grid of the order windows (intake, goods sale, material issue).
//
// Cells are addressed as (column, row) counting the fixed parts: row 0 is the merged title
// row drawn across the grid, row 1 holds the column titles, and the line rows start at row
// 2; column 0 shows the line number and cannot be edited. Every cell is text.
//
//   grid->setGridSize(22, 1000);                  // columns incl. column 0, line rows
//   grid->setTitle("营    业    单");
//   grid->setColumnTitles(titles);
//   grid->setDropDown(13, [&] { return salespeople(); });   // filled on each opening
//   grid->setColumnFilter(5, [](QWidget* e) { SignedDecimalKeyFilter::install(e); });
//   grid->setEditable([&](int col) { return col != 9; });
//   connect(grid, &StringGrid::cellEdited, …);   // each keystroke of the in-place editor
//
// A right click selects the cell under the pointer before the pop-up menu opens, so the
// menu acts on that row. Removing a line appends an empty one: the grid keeps its size.
#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QLabel;
class QMenu;
class QTableWidget;

namespace yl {

class StringGridTable;

class StringGrid : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kFixedRows = 2;

  explicit StringGrid(QWidget* parent = nullptr);
  ~StringGrid() override;

  // ---- layout ----------------------------------------------------------------------------
  void setGridSize(int columns, int lineRows);
  int columnCount() const;
  int rowCount() const;  // the fixed rows included
  void setTitle(const QString& text);
  void setColumnTitles(const QStringList& titles);
  void setColumnWidth(int col, int width);
  int columnWidth(int col) const;

  // ---- cells -------------------------------------------------------------------------------
  QString cells(int col, int row) const;
  void setCells(int col, int row, const QString& text);
  // Removes a line row; an empty row is appended and the line numbers follow.
  void removeLine(int row);
  // Empties every line cell of columns 1 and up.
  void clearLines();

  // ---- editing -----------------------------------------------------------------------------
  // A drop-down list editor for a column, its entries asked for each time it opens.
  void setDropDown(int col, std::function<QStringList()> entries);
  // Called with each plain in-place editor of the column as it is made (a key filter).
  void setColumnFilter(int col, std::function<void(QWidget*)> install);
  // Which columns may be edited (column 0 and the fixed rows never are).
  void setEditable(std::function<bool(int col)> rule);
  bool isEditable(int col) const;
  // Opens the in-place editor of a cell (as a double-click does); null when the cell cannot
  // be edited.
  QWidget* openEditor(int col, int row);

  // ---- current cell --------------------------------------------------------------------------
  int col() const;
  int row() const;
  void setCurrent(int col, int row);
  void setPopupMenu(QMenu* menu) { popup_ = menu; }

  QTableWidget* table() const;
  QLabel* titleLabel() const { return title_; }

 signals:
  // The text of a cell changed in the in-place editor (each keystroke, each list choice).
  void cellEdited(int col, int row);
  // The current cell moved.
  void cellSelected(int col, int row);
  // A mouse button went down on the cells, before the grid acts on it.
  void pressed();

 private:
  friend class StringGridTable;
  friend class StringGridDelegate;
  void editorChanged(int tableRow, int col, const QString& text);
  void renumber(int fromTableRow);
  void rightClick(const QPoint& viewportPos);

  QLabel* title_ = nullptr;
  StringGridTable* table_ = nullptr;
  std::function<bool(int)> editable_;
  std::map<int, std::function<QStringList()>> dropDowns_;
  std::map<int, std::function<void(QWidget*)>> filters_;
  QMenu* popup_ = nullptr;
};

}  // namespace yl
