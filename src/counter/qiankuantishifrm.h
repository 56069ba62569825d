#pragma once
// "欠款提示，请您选择": asked by the hand-out when ticked items are unpaid, whether to collect
// the arrears now or hand out and settle later. Made once and kept.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace yl {

class App;
class RadioGroup;

class Tqiankuantishi : public QDialog {
  Q_OBJECT
 public:
  explicit Tqiankuantishi(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("欠款提示，请您选择"); }

  // Results: "确定" closed the dialog; "收" (collect now) or "不收" (hand out unpaid).
  bool Confirmed = false;
  QString ArrearsChoice = QStringLiteral("收");

  RadioGroup* RadioGroup1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 确定
  QPushButton* BitBtn2 = nullptr;  // 退出

 private slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace yl
