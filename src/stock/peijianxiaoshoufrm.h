#pragma once
// The goods sale: goods from stock sold to a member, who pays from the card, or to a walk-in
// customer, who pays cash. Up to 200 lines are typed into the string grid; saving takes the
// goods out of stock, writes the sale's lines under one ten-digit number, pays by card (with
// the cash top-up) or books the cash, credits the member's points, texts the customer and
// prints the receipt "商品销售单". Made per use and shown modally (menu item N50).
#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class DataGrid;
class LinkLabel;
class RadioGroup;
class StringGrid;
struct GoodsSaleLine;
class DbError;
class Transaction;

class Tpeijianxiaoshou : public QDialog {
  Q_OBJECT
 public:
  explicit Tpeijianxiaoshou(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("商品销售"); }

  // Grid columns.
  enum Col { Code = 1, Name, Unit, Stock, Price, Quantity, Amount, Salesperson, ColumnCount };
  static constexpr int kLines = 200;

  RadioGroup* RzRadioGroup1 = nullptr;   // 顾客类型: 会员 / 散客
  QGroupBox* GroupBox1 = nullptr;        // 会员信息
  QLineEdit* Edit3 = nullptr;            // 卡号
  QLineEdit* Edit5 = nullptr;            // 卡内金额
  QLineEdit* Edit10 = nullptr;           // 会员类型
  QLineEdit* Edit9 = nullptr;            // 地址
  QLineEdit* Edit4 = nullptr;            // 顾客姓名
  QLineEdit* Edit6 = nullptr;            // 顾客电话
  QDateEdit* DateTimePicker1 = nullptr;  // 销售日期
  StringGrid* AdvStringGrid1 = nullptr;
  QLineEdit* Edit1 = nullptr;      // 合计金额
  QComboBox* ComboBox2 = nullptr;  // 折扣
  QLineEdit* Edit8 = nullptr;      // 折后金额
  QLineEdit* Edit14 = nullptr;     // 积分
  LinkLabel* Label15 = nullptr;    // "积分": the note on garbled typing
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

  // Goods picker over the grid.
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* Edit2 = nullptr;  // 商品名称包含
  DataGrid* DBGridEh1 = nullptr;
  QPushButton* BitBtn3 = nullptr;  // 关闭
  // Member finder.
  QGroupBox* GroupBox4 = nullptr;
  QLineEdit* Edit7 = nullptr;
  DataGrid* DBGridEh2 = nullptr;
  QPushButton* BitBtn4 = nullptr;
  // Walk-in finder.
  QGroupBox* GroupBox5 = nullptr;
  QLineEdit* Edit11 = nullptr;
  DataGrid* DBGridEh3 = nullptr;
  QPushButton* BitBtn5 = nullptr;

  // The sale's number, set by the save and used by the receipt.
  QString SaleNumber;

  // Fills a line from the stock row of `code` (columns 1 to 5); false when no item has it.
  bool fillLine(int row, const QString& code);

 public slots:
  void BitBtn1Click();
  void RzRadioGroup1Click();
  void Edit3KeyDown();  // Enter in the card box
  void Edit3Exit();
  void Label15Click();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool member() const;
  // A member sale with no card loaded (the balance box empty).
  bool memberWithoutCard() const;
  void clearMember();
  void loadMember(const QString& card, bool recompute);
  void refuseCountCard();
  // Amounts of the lines, 合计金额, 折后金额 and 积分 from the cells, quietly: a cell that is
  // not a number counts as empty here; the save names it.
  void recompute();
  // A discount chosen, typed or taken from a member: the totals again, unless none is shown yet.
  void discountChanged();
  void showPoints();
  void gridEnter();
  void cellClicked(int col, int row);
  void pickGoods();
  void memberSearch();
  void pickMember();
  void walkInSearch();
  void pickWalkIn();
  void clearSale();
  // The window's own steps of "保存" (runSave): the checks before the transaction, which fill
  // the sale and its card payment, its rows, and the SMS and the receipt after the commit.
  struct PendingSale;
  bool checkSale(PendingSale& p);
  void bookSale(Transaction& tx, const PendingSale& p);
  void textCustomer(const PendingSale& p);
  void printSale(const PendingSale& p);
  void refuseUnsaved(const DbError& e);
  // The filled lines as parsed numbers, or none after a box naming the first bad cell.
  std::optional<std::vector<GoodsSaleLine>> readLines();

  App& app_;
};

// Opens the sale for one use (menu item N50 and its tool button).
void openGoodsSale(App& app);

}  // namespace yl
