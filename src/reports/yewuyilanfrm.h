#pragma once
// The business overview "业务一览": for one period, the lines taken in, the first charges of
// new cards, the later charges of existing cards and the goods sold, on four tabs. The lines
// tab is the one place where a line's customer data and remark are corrected afterwards
// (Twanshan).
#include <QPoint>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/sql.h"

namespace Ui {
class Tyewuyilan;
}

class QMenu;
class QTimer;

namespace yl {

class App;
class DataGrid;
class QueryFilter;

class Tyewuyilan : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("业务一览"); }
  static QPoint place() { return {0, 0}; }

  explicit Tyewuyilan(App& app, QWidget* parent = nullptr);
  ~Tyewuyilan() override;

  // The grids of the four tabs; a tab not read yet is read first.
  DataGrid* lines() const;
  DataGrid* newCards();
  DataGrid* laterCharges();
  DataGrid* goods();
  // The pop-up menus of the four grids in tab order.
  QMenu* menu(int tab) const { return menus_[tab]; }

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn4Click();
  void N8Click();
  void EXCEL1Click();
  void EXCEL2Click();
  void MenuItem2Click();
  void EXCEL3Click();

 private:
  void loadLines(const QueryFilter& lines);
  void loadOthers(const QueryFilter& period);
  void readTabs(DataGrid* only = nullptr);
  void exportGrid(DataGrid* grid, const QString& name);
  void reloadLines();

  App& app_;
  std::unique_ptr<Ui::Tyewuyilan> ui;
  QMenu* menus_[4] = {};
  QString linesSql_;
  QList<QVariant> linesValues_;
  // The tabs behind the lines wait to be read until the lines have been painted (or one of
  // them is shown or asked for first).
  struct Unread {
    DataGrid* grid;
    BoundQuery query;
  };
  std::vector<Unread> unread_;
  QTimer* readLater_ = nullptr;
};

}  // namespace yl
