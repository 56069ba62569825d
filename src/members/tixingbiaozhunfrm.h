#pragma once
// The threshold of the low-balance reminder, made once and kept: members whose balance (or
// uses left) is at or below the typed figure are offered the reminder.
#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Ttixingbiaozhun : public QDialog {
  Q_OBJECT
 public:
  explicit Ttixingbiaozhun(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("卡内金额低于多少元短信提醒"); }

  QLineEdit* Edit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 确定

  // Result: the threshold ("0" when left empty); nullopt when the dialog was closed on text
  // that is no number.
  std::optional<double> Threshold;

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  App& app_;
};

}  // namespace yl
