#pragma once
// "前台营业": the front counter, where one order is taken in at a time. The operator picks
// the customer (a member by card or search, or a walk-in customer), enters and prices the
// lines, and saves. The window lives for the whole run beside the main window; closing it
// only hides it, and every showing starts a fresh order.
#include <QStringList>
#include <QWidget>

#include "counter/intakequeries.h"
#include "counter/intakereceipt.h"
#include "counter/orderlines.h"
#include "platform/dialogs.h"
#include "ui_shouyifrm.h"

class QAction;
class QMenu;
class QPushButton;
class QSqlRecord;

namespace yl {

class App;
class DbError;

class Tshouyi : public QWidget, public ::Ui::Tshouyi {
  Q_OBJECT
 public:
  explicit Tshouyi(App& app, QWidget* parent = nullptr);
  ~Tshouyi() override;

  static QString caption() { return QStringLiteral("前台营业"); }
  // Shows the window (a fresh order) or brings it forward.
  static void open(App& app);

  // ---- what the save and the receipt read -------------------------------------------------
  const OrderLines& lines() const { return lines_; }
  OrderLines& lines() { return lines_; }
  bool isMember() const;
  bool isCountCard() const;  // the loaded card is a 计次会员 card
  QString LineSerial;        // the order serial shown in Label4

  // The arrears switch as the arrears setting leaves it (called after the table is written).
  void setArrearsAllowed(bool allowed);
  // RequireLoadedCard: in member mode without a loaded card, says so, empties the card and the
  // line inputs and returns false.
  bool RequireLoadedCard();
  // Adds the line on the inputs ("添加到表格").
  void BitBtn2Click();
  // Saves the order ("保存"): checks, confirmation, card payment, one transaction, then the
  // SMS, the print question and a fresh order.
  void BitBtn1Click();
  // Shows the lines in the grid again and recomputes the totals (after a change of lines_).
  void showLines();
  // Prints the receipt of order `number` as the printing settings say (paper, margin, copies,
  // preview); fills the hidden total and title fields on the way. Never reports an error.
  void printReceipt(long long number, ReceiptFamily family);
  // "补打印小票" (SpeedButton3 clicks it): asks for an order number or serial and prints the
  // receipt of that order again, with the card's balance and points as they are now.
  void MenuItem1Click();

  // ---- controls --------------------------------------------------------------------------
  // The controls of shouyifrm.ui are members by their names (Edit1, AdvStringGrid1 …). Its
  // hidden Edit22, Edit13, Edit33 and Edit34 hold the sums of 总折前价格, 总价格, 总次数 and
  // 优惠 for the receipt, Edit24 the wide slip's title line, Edit32 the remark filter (always
  // empty: every remark prints).
  QPushButton* quickButtons[10] = {};  // BitBtn15 … BitBtn24
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;  // attached to no control; SpeedButton3 runs its MenuItem1
  QAction* MenuItem1 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // A message of the window (title 提示).
  void say(const QString& text, Icon icon = Icon::Error);
  void buildWindow();
  void buildReceiptParts();
  void wireHandlers();
  void FormShow();
  void FormClose();

  // customer (shouyicustomer.cpp; the save in shouyisave.cpp)
  void Edit1KeyDown();
  void Edit1Exit();
  void loadMember(const QSqlRecord& r);
  void emptyMemberFields();
  void resetAfterSave();
  // The window's own steps of "保存" (runSave): the checks before the transaction, which fill
  // the order and its card payment, and the SMS after the commit.
  struct PendingOrder;
  bool checkOrder(PendingOrder& p);
  void textCustomer(const PendingOrder& p);
  void refuseUnsaved(const DbError& e);
  void setBalanceCaptions(bool count);
  void RzRadioGroup1Click();
  void Edit8Change();
  void pickMember();
  void Edit7Enter();
  void Edit9Enter();
  void Edit19Change();
  void pickWalkIn();
  void DateTimePicker2Change();
  void BitBtn14Click();
  // The 录入日期 box as previewing asks: with "不预览直接打印" shown below it the box is
  // shorter and its date higher; without, the box takes the button's place too.
  void layOutEntryDate(bool preview);
  void placeEntryDatePicker();
  void SpeedButton1Click();

  // lines and the order grid (shouyilines.cpp)
  void itemLookup();
  bool applyCountRule(const QSqlRecord* item, const QString& message, bool focusItem = true);
  void Edit10DblClick();
  // The pick lists of the line boxes: each checks that its table has rows, shows the picker
  // and copies the choice into its box. False when the table is empty.
  bool runPicker(PickList p);
  void pickerChain();
  void Edit16Exit();
  void Edit5Enter();
  void photoClick();
  void Edit25Enter();
  void quickClick(int n);
  void readQuickCaptions();
  void Label10Click();
  void BitBtn4Click();
  void RzToolButton1Click();
  // The staff a copied line brings along in place of the pick boxes' selection.
  struct StaffNames {
    QString salesperson, technician, assistant;
  };
  void addLineFromInputs(const StaffNames* staff);
  // Frees the tags of an abandoned order the opening could not free (the database was held),
  // leaving those the current order uses.
  void freeAbandonedTags();
  void deleteLine();
  void cellEdited(int col, int row);
  void cellSelected();
  void emptyLineInputs();
  void updateTotals(bool withPoints);
  void showLine(int i);
  QString memberType() const;

  App& app_;
  OrderLines lines_;
  QStringList abandonedTags_;  // reserved by an abandoned order, not yet freed
  QString pickupMode_;         // RadioGroup1's effect is nil; kept for the save
  bool fromQuickNumber_ = false;
  bool loadingCard_ = false;
};

}  // namespace yl
