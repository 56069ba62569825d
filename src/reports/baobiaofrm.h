#pragma once
// The takings report (menu "操作人员收款报表/结账单"): what each operator took in a period,
// every takings row, the split into cash takings and card charges, the summary slip, the A4
// report, the export, and the doors to the settlement statement and the unpaid statistics.
// Only the administrator may choose the period; everyone else sees today.
#include <QPoint>
#include <QWidget>
#include <memory>

#include "platform/filter.h"
#include "platform/report.h"

namespace Ui {
class Tbaobiao;
}

namespace yl {

class App;
class DataGrid;

class Tbaobiao : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("操作人员收款报表/结账单"); }
  static QPoint place() { return {0, 0}; }

  explicit Tbaobiao(App& app, QWidget* parent = nullptr);
  ~Tbaobiao() override;

  // The A4 report of the period last queried.
  Report report() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn4Click();
  void BitBtn3Click();
  void BitBtn1Click();
  void BitBtn6Click();
  void BitBtn5Click();
  void EXCEL1Click();

 private:
  bool queried() const;

  App& app_;
  std::unique_ptr<Ui::Tbaobiao> ui;
  QueryFilter queriedFilter_;
};

}  // namespace yl
