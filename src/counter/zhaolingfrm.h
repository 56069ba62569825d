#pragma once
// The change calculator shown when a walk-in pays cash: the operator types what the customer
// handed over and reads the change. Nothing is stored or read back.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace Ui {
class Tzhaoling;
}

namespace yl {

class App;

class Tzhaoling : public QDialog {
  Q_OBJECT
 public:
  explicit Tzhaoling(App& app, QWidget* parent = nullptr);
  ~Tzhaoling() override;

  QLabel* Label4() const;    // 合计金额
  QLineEdit* Edit1() const;  // 收款
  QLabel* Label5() const;    // 找零

 private slots:
  void Edit1Change();

 private:
  std::unique_ptr<Ui::Tzhaoling> ui;
};

// The change as shown: tendered - total, or nullopt when either text is no number.
std::optional<QString> changeText(const QString& tendered, const QString& total);

// Shows the change calculator for an order total: 合计金额 and 收款 both the total, 找零 "0".
void ShowChange(App& app, const QString& total);

}  // namespace yl
