#pragma once
// The last look at an order before it is saved: total, customer kind and payment state. It
// closes only by its two buttons (no close box; Esc and Alt+F4 do nothing), so the kept
// `Confirmed` is always the answer just given.
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;

namespace Ui {
class Tshoujiantishi;
}

namespace yl {

class App;

class Tshoujiantishi : public QDialog {
  Q_OBJECT
 public:
  explicit Tshoujiantishi(App& app, QWidget* parent = nullptr);
  ~Tshoujiantishi() override;

  // True by "核对无误，继续", false by "有错误，重新修改"; not reset on show.
  bool Confirmed = false;

  QLabel* Label2() const;  // 消费金额/次数
  QLabel* Label3() const;  // 顾客类型
  QLabel* Label8() const;  // 付款情况

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private slots:
  void BitBtn1Click();  // 核对无误，继续
  void BitBtn2Click();  // 有错误，重新修改

 private:
  std::unique_ptr<Ui::Tshoujiantishi> ui;
};

// Fills the confirmation for an order (total in yuan or uses, member or walk-in, paid or not),
// shows it and returns the answer.
bool ConfirmOrder(App& app, const QString& total, bool member, bool paidNow);

}  // namespace yl
