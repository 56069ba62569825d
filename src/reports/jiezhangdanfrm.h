#pragma once
// The settlement statement "打印结账单": the period's income, cash, card charges (new cards
// and renewals), cards issued per member type, open and cancelled lines, printed as a slip.
// Made once and shown modally from the takings report; its period is open to every operator.
#include <QDialog>
#include <memory>

#include "reports/takings.h"

namespace Ui {
class Tjiezhangdan;
}

namespace yl {

class App;

class Tjiezhangdan : public QDialog {
  Q_OBJECT
 public:
  explicit Tjiezhangdan(App& app, QWidget* parent = nullptr);
  ~Tjiezhangdan() override;

  void setPeriod(const QDate& from, const QDate& to);
  // The figures of the last "打印".
  const Settlement& figures() const { return figures_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tjiezhangdan> ui;
  Settlement figures_;
};

}  // namespace yl
