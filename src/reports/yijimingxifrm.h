#pragma once
// The four detail windows of the salesperson results: the order lines, new-card charges,
// existing-card charges and goods sales behind the summaries, under the summary's conditions.
// Each runs its statement when it is shown. Made per use and shown modally.
#include <QDialog>

#include "platform/datagrid.h"
#include "platform/filter.h"

class QGroupBox;
class QMenu;

namespace yl {

class App;

struct SalesDetail {
  QString caption;                                     // the window's and the grid box's title
  QString (*statement)(const QueryFilter&) = nullptr;  // the rows under the conditions
  QString hint;
  QString exportName;
  std::vector<GridColumn> columns;
};

class SalesDetailWindow : public QDialog {
  Q_OBJECT
 public:
  SalesDetailWindow(App& app, SalesDetail detail, QueryFilter conditions, QWidget* parent);

  QGroupBox* GroupBox1 = nullptr;
  DataGrid* DBGridEh1 = nullptr;
  QMenu* PopupMenu1 = nullptr;  // 导出到EXCEL表格

 public slots:
  void MenuItem1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
  SalesDetail detail_;
  QueryFilter conditions_;
};

// Order lines (live lines only); `conditions` carry the salesperson and 收衣日期.
class Tshouhuomingxi : public SalesDetailWindow {
  Q_OBJECT
 public:
  Tshouhuomingxi(App& app, QueryFilter conditions, QWidget* parent = nullptr);
};

// Charges of new cards.
class Tchongzhimingxi : public SalesDetailWindow {
  Q_OBJECT
 public:
  Tchongzhimingxi(App& app, QueryFilter conditions, QWidget* parent = nullptr);
};

// Charges of existing cards.
class Tjiuchongzhimingxi : public SalesDetailWindow {
  Q_OBJECT
 public:
  Tjiuchongzhimingxi(App& app, QueryFilter conditions, QWidget* parent = nullptr);
};

// Goods sales.
class Tshangpinmingxi : public SalesDetailWindow {
  Q_OBJECT
 public:
  Tshangpinmingxi(App& app, QueryFilter conditions, QWidget* parent = nullptr);
};

}  // namespace yl
