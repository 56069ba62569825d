#pragma once
// The member-type windows: the list (Tleibie), the new type (Txinleibie, per use) and the
// discount edit (Tkaleibiexiugai, made once and reused).
#include <QDialog>
#include <memory>

class QComboBox;
class QMenu;

namespace Ui {
class Tleibie;
class Txinleibie;
class Tkaleibiexiugai;
}  // namespace Ui

namespace yl {

class App;

// "10", "9.5", … "0.5": the discount choices of the new-type and edit windows.
void fillDiscountChoices(QComboBox* box);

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

class Txinleibie : public QDialog {
  Q_OBJECT
 public:
  explicit Txinleibie(App& app, QWidget* parent = nullptr);
  ~Txinleibie() override;
  static QString caption() { return QStringLiteral("新增会员类型"); }

  Ui::Txinleibie* ui;
  // Types added while the window was open, so the list knows to reload.
  int added = 0;

 public slots:
  void Edit1Exit();     // leaving the name: an existing name is refused at once
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearForNext();
  App& app_;
};

class Tkaleibiexiugai : public QDialog {
  Q_OBJECT
 public:
  explicit Tkaleibiexiugai(App& app, QWidget* parent = nullptr);
  ~Tkaleibiexiugai() override;
  static QString caption() { return QStringLiteral("会员类型修改"); }

  Ui::Tkaleibiexiugai* ui;

  // Fills the window with a type's row before it is shown.
  void setType(const QString& name, const QString& discount, const QString& goodsDiscount);

 public slots:
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

// Opens the member-type list for one use (menu N36 and the 设置会员类型 buttons).
void openMemberTypes(App& app, QWidget* owner = nullptr);

}  // namespace yl
