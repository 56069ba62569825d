#pragma once
// A read-only list with a check box per row: the member picker of the mass message, the
// hand-out, settlement and factory lists. Rows come from one bound select; the first column
// carries the check box. Rows are 20 pixels high; the caller may colour rows and supply the
// sort of a clicked column title; column widths and the tick-all switch are kept in the
// settings file when the caller names the keys.
//
//   list->setColumns({{"会员卡号", "会员卡号", 80}, {"联系电话", "联系电话", 120}});
//   list->keepSettings(&app, keys::SmsMemberColumnWidth, keys::SmsSelectAll);   // optional
//   list->load(app.db(), "select * from 会员信息 order by 会员卡号");
//   list->applySelectAll();      // ticks every row when the switch says "是"
//   for (int r = 0; r < list->rowCount(); ++r)
//     if (list->isChecked(r)) use(list->value(r, "联系电话"));
#include <QColor>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/settingkeys.h"
#include "core/sql.h"

class QCheckBox;
class QLabel;
class QMenu;
class QTableView;

namespace yl {

class App;
class CheckListModel;
class RowStatement;

struct CheckColumn {
  QString field;
  QString title;
  int width = 64;
  // The settings key of this column's width, when it is not the list's family's key for the
  // field (the hand-out keeps its widths under L0, L1 ...); ignored for a hidden column.
  std::optional<keys::Key> widthKey{};
  // A hidden column has width 0 and keeps no width; value() and text() still read it.
  bool hidden = false;
  // How the column shows the stored text (text() returns it so too); none: as stored.
  std::function<QString(const QString&)> shown{};
};

class CheckListView : public QWidget {
  Q_OBJECT
 public:
  explicit CheckListView(QWidget* parent = nullptr);
  ~CheckListView() override;

  void setColumns(std::vector<CheckColumn> columns);
  // Runs the select and shows its rows, every row unticked. Throws DbError (rows kept).
  void load(const QSqlDatabase& db, const QString& sql, const Values& values = {});
  // Incremental loading (off by default): load() shows the first rows at once and reads the
  // rest in chunks while the event loop runs; rows read later take the tick-all state last
  // set. Until it is done, rowCount() and the ticks cover the rows read so far.
  void setIncremental(bool on) { incremental_ = on; }
  bool isLoading() const { return pending_ != nullptr; }
  // Reads every remaining row now (before anything that must see them all, or writes).
  void finishLoading();
  // Every list's remaining rows, before the shop's connection closes (restore).
  static void finishAllLoading();

  int rowCount() const;
  // A field of a row in the order shown (any field of the select).
  QVariant value(int row, const QString& field) const;
  // The value as shown (numbers in their shortest form).
  QString text(int row, const QString& field) const;
  // Changes one value of a row in place (the windows' edits of a listed item).
  void setValue(int row, const QString& field, const QVariant& value);
  void clear();
  bool isChecked(int row) const;
  void setChecked(int row, bool on);
  void setAllChecked(bool on);
  int checkedCount() const;
  std::vector<int> checkedRows() const;  // in the order shown
  QStringList checkedValues(const QString& field) const;
  // The current row (-1 without one).
  int currentRow() const;
  void setCurrentRow(int row);

  // The colour of a row's background; an invalid colour leaves the list's own.
  void setRowColour(std::function<QColor(int row)> colour);
  // The colour of a row's text (the hand-out's red unpaid rows).
  void setTextColour(std::function<QColor(int row)> colour);
  // The sort of a clicked column title, always ascending: true when row a goes before row b.
  // Without one, values compare as numbers when both are numbers, else as text.
  void setSortComparison(std::function<bool(int a, int b, const QString& field)> less);
  void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
  // A click anywhere on a row toggles its tick (off by default: only the box does).
  void setRowClickTicks(bool on);
  // A menu shown on right-click, after the row under the mouse has become the current one.
  void setPopupMenu(QMenu* menu) { popup_ = menu; }

  // Column widths kept under the `widths` key of each field (or the column's own widthKey;
  // without a family only those), and the tick-all switch under `selectAll`.
  void keepSettings(App* app, std::optional<keys::Family> widths, std::optional<keys::SettingKey> selectAll);
  // Unticks everything, then ticks every row and the box when the switch reads "是".
  void applySelectAll();
  // The key a column's width is kept under; none for a hidden column or one not kept.
  std::optional<keys::Key> widthKey(int column) const;
  int columnWidth(const QString& field) const;  // 0 for a hidden column, -1 for none

  QCheckBox* selectAllBox() const { return selectAll_; }  // hint "全选/全不选"
  QLabel* countLabel() const { return count_; }           // "选中n行"
  QTableView* view() const { return view_; }

 signals:
  void checkedChanged(int count);
  // A click anywhere in the list, and a double click on a row.
  void clicked();
  void doubleClicked();

 private:
  void selectAllClicked(bool on);
  void readMore();
  // Reads up to `max` rows of the pending statement (all when negative); false once it is
  // exhausted (or failed), and then it is let go.
  bool readRows(long long max);
  // Shows the rows read since the last time.
  void showNewRows();
  void updateCount();
  void columnResized(int column, int oldSize, int newSize);

  std::unique_ptr<CheckListModel> model_;
  QTableView* view_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QLabel* count_ = nullptr;
  App* app_ = nullptr;
  std::optional<keys::Family> widths_;
  std::optional<keys::SettingKey> selectAllKey_;
  std::function<bool(int, int, const QString&)> less_;
  bool incremental_ = false;
  bool tickNew_ = false;  // the tick of rows read after the first screen
  std::unique_ptr<RowStatement> pending_;
  QMenu* popup_ = nullptr;
};

}  // namespace yl
