#pragma once
// Recharge: money onto a stored-value card, or uses onto a count card, for a member who
// already has one. A stored-value member may move to another type and discount on the way;
// the charge history and the takings journal are written, the member gets an SMS and a
// receipt. Lives for the whole run, shown modally.
#include <QDialog>
#include <memory>

namespace Ui {
class Tchongzhi;
}

namespace yl {

class App;
class DataGrid;

class Tchongzhi : public QDialog {
  Q_OBJECT
 public:
  explicit Tchongzhi(App& app, QWidget* parent = nullptr);
  ~Tchongzhi() override;

  static QString caption() { return QStringLiteral("会员充值/充次"); }

  DataGrid* finderGrid() const;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void BitBtn4Click();
  void SpeedButton2Click();
  void BitBtn10Click();
  void LoadRechargeCard();
  void PickTypeByAmount();
  void Edit4Exit();
  void ComboBox2Select();
  void FinderChange();
  void FinderPick();

 private:
  // The member types a stored-value card may take, in the order they were set up.
  QStringList storedValueTypes() const;
  // LoadRechargeCard's reads: the card's state and member row into the fields.
  void loadCard(const QString& card);
  void clearMember();
  void setCountCard(bool count);
  // The box of a refused save, the focus on `field`; false, the save's stop.
  bool refuse(QWidget* field, const QString& text);
  // A card that may not be charged: the box, the member fields cleared, the card focused.
  void refuseCard(const QString& text);
  // The window's own steps of "保存" (runSave): the checks before the transaction, which fill
  // the charge, and the receipt and the clearing after the commit.
  struct PendingRecharge;
  bool checkRecharge(PendingRecharge& p);
  void printRecharge(const PendingRecharge& p);
  void clearForNextCharge();

  App& app_;
  std::unique_ptr<Ui::Tchongzhi> ui;
  bool saving_ = false;  // the save's own boxes move the focus: no field check meanwhile
  QString loadedCard_;   // the card whose member the fields show; empty when none was read
};

// Shows the recharge window modally (menu item 会员充值/充次 and its pop-up twin).
void openRecharge(App& app);

}  // namespace yl
