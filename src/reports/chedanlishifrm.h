#pragma once
// The cancellation history "营业记录删除(撤单)记录查询": the cancelled order lines
// (撤单标志 '是') by intake date, with quick searches by part of a serial, name or phone,
// by order number and by card. A line unpaid when it was cancelled shows red.
#include <QPoint>
#include <QWidget>
#include <memory>

#include "core/sql.h"

namespace Ui {
class Tchedanlishi;
}

namespace yl {

class App;
class DataGrid;

class Tchedanlishi : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("营业记录删除(撤单)记录查询"); }
  static QPoint place() { return {0, 0}; }

  explicit Tchedanlishi(App& app, QWidget* parent = nullptr);
  ~Tchedanlishi() override;

  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn3Click();
  void Edit3Change();
  void Edit1Change();
  void Edit2Change();
  void BitBtn4Click();

 private:
  void list(const BoundQuery& q);

  App& app_;
  std::unique_ptr<Ui::Tchedanlishi> ui;
  QString select_;  // the columns the grid shows
  QString sql_;
  Values values_;
};

}  // namespace yl
