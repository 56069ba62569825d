#pragma once
// New member card: the member with the first charge already on the card (money, or uses on
// a count card), the cash taken, the charge history, points for the member who introduced
// the new one, an SMS and a receipt. Lives for the whole run, shown beside the main window
// (not modally), and stays open after a save, cleared for the next card.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class Txinkafafang;
}

namespace yl {

class App;

class Txinkafafang : public QDialog {
  Q_OBJECT
 public:
  explicit Txinkafafang(App& app, QWidget* parent = nullptr);
  ~Txinkafafang() override;

  static QString caption() { return QStringLiteral("新增会员"); }

  // What the two entries of "批量导入会员档案" open (the member imports set them); an entry
  // does nothing while its opener is not set.
  std::function<void()> openStoredValueImport;
  std::function<void()> openCountImport;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void Edit6Exit();
  void ComboBox2Select();
  void ComboBox2Exit();
  void Edit4Exit();

 private:
  // Every address stored with a member, for the address box's list.
  QStringList storedAddresses() const;
  void fillTypes();
  void fillSalespersons();
  void fillDiscountsFromType();
  bool countCard() const;
  // The card number refused (lost or taken): the box, the field cleared and focused; true
  // when refused.
  bool refuseCard();
  void refuseCard(const QString& text);
  // The box of a refused save, the focus on `field`; false, the save's stop.
  bool refuse(QWidget* field, const QString& text);
  // The window's own steps of "保存" (runSave): the checks before the transaction, which fill
  // the new card, and the SMS, the receipt and the clearing after the commit.
  struct PendingCard;
  bool checkNewCard(PendingCard& p);
  void textMember(const PendingCard& p);
  void printNewCard(const PendingCard& p);
  void clearForNextCard();

  App& app_;
  std::unique_ptr<Ui::Txinkafafang> ui;
  bool saving_ = false;  // the save's own boxes move the focus: no field check meanwhile
};

// Shows the window beside the main window (menu item 新增会员 and its pop-up twin).
void openCardIssue(App& app);

}  // namespace yl
