#pragma once
// Adding a technician (Txinjishi) or an assistant (Txinzhuli). Both are made once and kept;
// each showing starts empty, and after a save the dialog stays open for the next name.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class StaffAddDialog : public QDialog {
  Q_OBJECT
 public:
  QGroupBox* GroupBox1 = nullptr;  // 助理信息
  QLineEdit* Edit1 = nullptr;      // name
  QLineEdit* Edit2 = nullptr;      // stored-value percentage (hidden)
  QLineEdit* Edit3 = nullptr;      // count-card amount (hidden)
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn1Click();

 protected:
  StaffAddDialog(App& app, const QString& kind, QWidget* parent);
  void showEvent(QShowEvent* e) override;

 private:
  void reset();

  App& app_;
  QString kind_;   // 技师 or 助理
  QString other_;  // the other kind
};

class Txinjishi : public StaffAddDialog {
  Q_OBJECT
 public:
  explicit Txinjishi(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("新增技师"); }
};

class Txinzhuli : public StaffAddDialog {
  Q_OBJECT
 public:
  explicit Txinzhuli(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("新增助理"); }
};

}  // namespace yl
