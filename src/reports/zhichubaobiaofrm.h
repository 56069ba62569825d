#pragma once
// The report of daily income and expense (menu "日常收入/支出报表"): filters by period,
// person, description and kind, the sum and count of what is listed, the A4 report, the
// export, and the administrator's delete, which books its reversal in the takings.
#include <QDialog>
#include <memory>

#include "core/sql.h"
#include "platform/report.h"

namespace Ui {
class Tzhichubaobiao;
}

namespace yl {

class App;
class DataGrid;

class Tzhichubaobiao : public QDialog {
  Q_OBJECT
 public:
  explicit Tzhichubaobiao(App& app, QWidget* parent = nullptr);
  ~Tzhichubaobiao() override;

  // The A4 report of the rows listed.
  Report report() const;
  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn6Click();
  void BitBtn5Click();
  void BitBtn4Click();

 private:
  void reload();

  App& app_;
  std::unique_ptr<Ui::Tzhichubaobiao> ui;
  bool showingAll_ = true;  // what a reload after a delete repeats
  QString listed_;          // the statement of the rows listed, for the report
  Values listedValues_;
};

// Opens the report window for one use.
void openDailyReport(App& app);

}  // namespace yl
