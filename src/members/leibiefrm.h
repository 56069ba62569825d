#pragma once
// The member types: the list of names with their two discounts, and its new, edit and delete.
// Made per use and shown modally (menu 会员类型设置 and the 设置会员类型 buttons).
#include <QDialog>

class QMenu;

namespace Ui {
class Tleibie;
}

namespace yl {

class App;

class Tleibie : public QDialog {
  Q_OBJECT
 public:
  explicit Tleibie(App& app, QWidget* parent = nullptr);
  ~Tleibie() override;
  static QString caption() { return QStringLiteral("会员类型设置"); }

  Ui::Tleibie* ui;
  QMenu* PopupMenu1 = nullptr;

  void reload();

 public slots:
  void BitBtn1Click();  // 新增
  void BitBtn2Click();  // 修改
  void BitBtn3Click();  // 删除

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

// Opens the member-type list for one use (menu N36 and the 设置会员类型 buttons).
void openMemberTypes(App& app, QWidget* owner = nullptr);

}  // namespace yl
