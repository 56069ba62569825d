#pragma once
// A read-only list with a check box per row: the member picker of the mass message, the
// hand-out, settlement and factory lists. Rows come from one bound select; the first column
// carries the check box. Rows are 20 pixels high; the caller may colour rows and supply the
// sort of a clicked column title; column widths and the tick-all switch are kept in the
// settings file when the caller names the keys.
//
//   list->setColumns({{"会员卡号", "会员卡号", 80}, {"联系电话", "联系电话", 120}});
//   list->keepSettings(&app, "短信列宽", keys::SmsSelectAll);   // optional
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
class QTableView;

namespace yl {

class App;
class CheckListModel;

struct CheckColumn {
  QString field;
  QString title;
  int width = 64;
};

class CheckListView : public QWidget {
  Q_OBJECT
 public:
  explicit CheckListView(QWidget* parent = nullptr);
  ~CheckListView() override;

  void setColumns(std::vector<CheckColumn> columns);
  // Runs the select and shows its rows, every row unticked. Throws DbError (rows kept).
  void load(const QSqlDatabase& db, const QString& sql, const Values& values = {});

  int rowCount() const;
  // A field of a row in the order shown (any field of the select).
  QVariant value(int row, const QString& field) const;
  bool isChecked(int row) const;
  void setChecked(int row, bool on);
  void setAllChecked(bool on);
  int checkedCount() const;

  // The colour of a row's background; an invalid colour leaves the list's own.
  void setRowColour(std::function<QColor(int row)> colour);
  // The sort of a clicked column title: true when row a goes before row b (ascending).
  // Without one, values compare as numbers when both are numbers, else as text.
  void setSortComparison(std::function<bool(int a, int b, const QString& field)> less);
  void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);

  // Column widths kept under `widthPrefix` + field, and the tick-all switch under `selectAll`.
  void keepSettings(App* app, const QString& widthPrefix, std::optional<keys::SettingKey> selectAll);
  // Unticks everything, then ticks every row and the box when the switch reads "是".
  void applySelectAll();

  QCheckBox* selectAllBox() const { return selectAll_; }  // hint "全选/全不选"
  QLabel* countLabel() const { return count_; }           // "选中n行"
  QTableView* view() const { return view_; }

 signals:
  void checkedChanged(int count);

 private:
  void selectAllClicked(bool on);
  void updateCount();
  void columnResized(int column, int oldSize, int newSize);

  std::unique_ptr<CheckListModel> model_;
  QTableView* view_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  QLabel* count_ = nullptr;
  App* app_ = nullptr;
  QString widthPrefix_;
  std::optional<keys::SettingKey> selectAllKey_;
  std::function<bool(int, int, const QString&)> less_;
};

}  // namespace yl
