#pragma once
// The active-customer statistics "活跃客户统计": the customers whose money or uses spent on
// the lines taken in during a period exceed a threshold. Customers are told apart by card
// number, name and phone together. Made once and shown modally; it keeps its last result
// until the next "统计".
#include <QDialog>
#include <memory>

namespace Ui {
class Thuoyuetongji;
}

namespace yl {

class App;
class DataGrid;

class Thuoyuetongji : public QDialog {
  Q_OBJECT
 public:
  explicit Thuoyuetongji(App& app, QWidget* parent = nullptr);
  ~Thuoyuetongji() override;

  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Thuoyuetongji> ui;
};

}  // namespace yl
