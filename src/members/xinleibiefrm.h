#pragma once
// A new member type: its name and two discounts. Made per use from the type list; stays open
// for the next type after each save.
#include <QDialog>

class QComboBox;

namespace Ui {
class Txinleibie;
}

namespace yl {

class App;

// "10", "9.5", … "0.5": the discount choices of the new-type and edit windows.
void fillDiscountChoices(QComboBox* box);

class Txinleibie : public QDialog {
  Q_OBJECT
 public:
  explicit Txinleibie(App& app, QWidget* parent = nullptr);
  ~Txinleibie() override;
  static QString caption() { return QStringLiteral("新增会员类型"); }

  Ui::Txinleibie* ui;
 public slots:
  void Edit1Exit();     // leaving the name: an existing name is refused at once
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void clearForNext();
  App& app_;
};

}  // namespace yl
