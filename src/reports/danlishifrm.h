#pragma once
// The consumption history "营业记录查询": the live order lines (撤单标志 '否') by customer,
// payment, item, member type and date, two quick searches, the photo of a line, the export,
// and the administrator's cancellation of one line with the reversal of its points and
// payment (the line then shows in the cancellation history).
#include <QPoint>
#include <QWidget>
#include <memory>

#include "core/sql.h"

namespace Ui {
class Tdanlishi;
}

class QMenu;

namespace yl {

class App;
class DataGrid;

class Tdanlishi : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("营业记录查询"); }
  static QPoint place() { return {0, 0}; }

  explicit Tdanlishi(App& app, QWidget* parent = nullptr);
  ~Tdanlishi() override;

  DataGrid* grid() const;
  QMenu* gridMenu() const { return menu_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void Edit3Change();
  void Edit1Change();
  void N5Click();
  void BitBtn3Click();
  void BitBtn4Click();

 private:
  void fillPickLists();
  void list(const BoundQuery& q);
  void reload();

  App& app_;
  std::unique_ptr<Ui::Tdanlishi> ui;
  QMenu* menu_ = nullptr;
  QString select_;  // the columns the grid shows
  QString sql_;
  Values values_;
};

}  // namespace yl
