#pragma once
// The report list with a check box per row of the hand-out, settlement, factory and member
// SMS windows.
//
// The list runs a bound select and keeps its rows as text; each row has a check box in its
// first column, rows are 20 px high with grid lines and whole-row selection, the text of a
// row is coloured by the owner (red for "未付款" by default) on alternating backgrounds, and a
// click on a column heading sorts the rows by that column with the caller's comparison
// (ascending text, ignoring case, by default; there is no descending toggle).
//
//   list->setColumns({
//       CheckColumn("id", "编号", 40),
//       CheckColumn("照片", "照片").hidden(),          // width 0, never kept
//       CheckColumn("会员类型", "会员类型", 75).unkept(), // shown, width not kept
//   });
//   list->setWidthKeys(app.settings(), "L");   // column i keeps its width under "L" + i
//   list->restoreWidths();                     // on open; saveWidths() on close
//   list->setTickAllBox(ui->CheckBox1, app.settings(), keys::HandOutSelectAll);
//   list->load(app.db(), "select * from 收衣明细 where 衣架 = ?", {tag});
//   list->tickedCountText();                  // "选中3行"
//   list->tickedValues("id");                 // ids of the ticked rows, top to bottom
#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/sql.h"

class QMenu;
class QTableView;

namespace yl {

// One column: the select's field it shows, its heading and its default width in pixels.
struct CheckColumn {
  CheckColumn(QString field, QString title, int width = 0)
      : field(std::move(field)), title(std::move(title)), width(width) {}

  QString field;
  QString title;
  int width = 0;
  bool visible = true;  // a hidden column has width 0 and keeps no width key
  bool kept = true;     // its width is kept under the list's key prefix

  CheckColumn& hidden() {
    visible = false;
    kept = false;
    width = 0;
    return *this;
  }
  CheckColumn& unkept() {
    kept = false;
    return *this;
  }
};

class CheckListModel;

class CheckListView : public QFrame {
  Q_OBJECT
 public:
  explicit CheckListView(QWidget* parent = nullptr);
  ~CheckListView() override;

  // ---- set-up --------------------------------------------------------------------------
  void setColumns(std::vector<CheckColumn> columns);
  const std::vector<CheckColumn>& columns() const { return columns_; }
  // Column i (its position in setColumns) keeps its width under prefix + i in `settings`.
  void setWidthKeys(Settings settings, QString prefix);
  // Widths from the settings (the column's default when absent or not a whole number).
  void restoreWidths();
  // Writes every kept width in one replacement of the file; throws SettingsError.
  void saveWidths() const;
  QString widthKey(int column) const;  // "" for a column without a key
  int columnWidth(const QString& field) const;
  void setColumnWidth(const QString& field, int width);

  // The tick-all switch: a click ticks or unticks every row and writes "是"/"否" to `key`
  // (a write failure is ignored); after each load every row is ticked when `key` reads "是"
  // (with the key's own default), else none.
  void setTickAllBox(QCheckBox* box, Settings settings, keys::SettingKey key);

  // The comparison of a column heading click: true when `a` goes before `b`. The default
  // compares the texts ignoring case.
  using Less = std::function<bool(const QString& a, const QString& b, const QString& field)>;
  void setSortComparison(Less less) { less_ = std::move(less); }
  // The text colour of a row (the default: red when 付款情况 is "未付款", else blue).
  using RowColour = std::function<QColor(const CheckListView& list, int row)>;
  void setRowColour(RowColour colour);
  void setHint(const QString& text);
  // A menu shown on right-click, after the row under the mouse has become the current one.
  void setPopupMenu(QMenu* menu) { popup_ = menu; }

  // ---- rows ----------------------------------------------------------------------------
  // Runs a bound select and shows its rows as text (numbers in their shortest form); the
  // rows shown before are replaced, or kept when the select fails (DbError). Returns the
  // number of rows. Fields not among the columns are kept too and read by text().
  int load(const QSqlDatabase& db, const QString& sql, const Values& values = {});
  void clear();
  int rowCount() const;
  // Rows are numbered in the order shown.
  QString text(int row, const QString& field) const;
  void setText(int row, const QString& field, const QString& value);
  bool hasField(const QString& field) const;

  // ---- ticks ---------------------------------------------------------------------------
  bool isTicked(int row) const;
  void setTicked(int row, bool on);
  void tickAll(bool on);
  int tickedCount() const;
  QString tickedCountText() const;      // "选中" + n + "行"
  std::vector<int> tickedRows() const;  // in the order shown
  QStringList tickedValues(const QString& field) const;

  // ---- current row and sorting -----------------------------------------------------------
  int currentRow() const;  // -1 without one
  void setCurrentRow(int row);
  void sortBy(const QString& field);
  QTableView* view() const { return view_; }

 signals:
  // A tick changed by a click, by the tick-all box or by a load.
  void ticksChanged();
  // A click anywhere in the list (the windows recount their sums on it).
  void clicked();
  void doubleClicked();

 private:
  void applyColumns();
  void showPopup(const QPoint& pos);
  void applyTickAllSetting();

  std::vector<CheckColumn> columns_;
  QTableView* view_ = nullptr;
  CheckListModel* model_ = nullptr;
  std::optional<Settings> widthSettings_;
  QString widthPrefix_;
  QCheckBox* tickAllBox_ = nullptr;
  std::optional<Settings> tickSettings_;
  keys::SettingKey tickKey_{"", ""};
  Less less_;
  QMenu* popup_ = nullptr;
};

}  // namespace yl
