#pragma once
// Loss and replacement of a member card: the card and its password are proved ("继续"), then
// the member with balance, points and history moves to a new number ("保存") and the old
// number is blocked. A child window of the main window.
#include <QPoint>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class Tguashi : public QWidget {
  Q_OBJECT
 public:
  explicit Tguashi(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("会员卡挂失/换卡"); }
  static QPoint place() { return {470, 0}; }

  QLineEdit* Edit1 = nullptr;      // 会员卡号
  QLineEdit* Edit2 = nullptr;      // 会员密码
  QLineEdit* Edit4 = nullptr;      // 会员姓名
  QLineEdit* Edit6 = nullptr;      // 身份证号
  QLineEdit* Edit7 = nullptr;      // 金额/次数
  QLineEdit* Edit8 = nullptr;      // 联系电话
  QLineEdit* Edit9 = nullptr;      // 起用日期
  QLineEdit* Edit3 = nullptr;      // 新卡号
  QPushButton* BitBtn3 = nullptr;  // 继续
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 public slots:
  void BitBtn3Click();
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // Back to searching: 新卡号 and 保存 disabled, the member's fields cleared.
  void searching(bool clearAll);
  void refuse(const QString& text, QWidget* focus = nullptr);

  App& app_;
};

}  // namespace yl
