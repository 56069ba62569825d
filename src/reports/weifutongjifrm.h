#pragma once
// The unpaid statistics "未付款统计": the lines still unpaid, taken in during a period or
// ever, of members, walk-ins or both; a cancelled line keeps its 付款情况 and so is listed.
// Made once and shown modally from the takings report.
#include <QDialog>
#include <memory>

namespace Ui {
class Tweifutongji;
}

namespace yl {

class App;
class DataGrid;

class Tweifutongji : public QDialog {
  Q_OBJECT
 public:
  explicit Tweifutongji(App& app, QWidget* parent = nullptr);
  ~Tweifutongji() override;

  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn2Click();
  void BitBtn4Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tweifutongji> ui;
};

}  // namespace yl
