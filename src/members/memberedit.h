#pragma once
// The two edits of a member, made once and kept: the list sets Card and shows one modally.
// Each showing loads the member afresh. The card number is shown and cannot be changed
// (renumbering is the loss and replacement window's).
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;

class MemberEditWindow : public QDialog {
  Q_OBJECT
 public:
  // Input: the card to edit. Result: a change was saved.
  QString Card;
  bool Saved = false;

  QLabel* Label1 = nullptr;              // the card number
  QLineEdit* Edit1 = nullptr;            // 会员姓名
  QLineEdit* Edit2 = nullptr;            // 身份证号
  QLineEdit* Edit3 = nullptr;            // 联系电话
  QComboBox* ComboBox1 = nullptr;        // 地址
  QComboBox* ComboBox2 = nullptr;        // 会员类型
  QLineEdit* Edit4 = nullptr;            // 前台营业折扣 (stored value only)
  QLineEdit* Edit5 = nullptr;            // 商品销售折扣 (stored value only)
  QDateEdit* DateTimePicker1 = nullptr;  // 起用日期
  QPushButton* BitBtn1 = nullptr;        // 保存
  QPushButton* BitBtn2 = nullptr;        // 退出
  QPushButton* BitBtn3 = nullptr;        // 设置会员类型 (stored value only)

 public slots:
  void BitBtn1Click();
  void BitBtn3Click();
  void ComboBox2Change();

 protected:
  MemberEditWindow(App& app, bool storedValue, const QString& caption, QWidget* parent);
  void showEvent(QShowEvent* e) override;

  App& app_;

 private:
  void clearFields();
  void loadMember();

  bool storedValue_;
  bool loaded_ = false;  // the member of Card was read at this showing
};

}  // namespace yl
