#pragma once
// The hand-out window "付件": finished items given back to the customer. It lists the items
// of an order, member, customer, phone or tag still in the shop, hands out the ticked ones,
// cancels them with their refunds, and edits what matters at pick-up: tag, storage place,
// customer name and phone. A child window of the main window at the top left.
#include <QPoint>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QAction;

namespace yl {

class App;
struct BoundQuery;
class CheckListView;
class RadioGroup;

class Tquyi : public QWidget {
  Q_OBJECT
 public:
  explicit Tquyi(App& app, QWidget* parent = nullptr);
  ~Tquyi() override;
  static QString caption() { return QStringLiteral("付件(修改牌号)"); }
  static QPoint place() { return {0, 0}; }

  // The first ticked unpaid row (order number, card, customer, member type), captured when
  // the arrears panel opens; the arrears collection reads them.
  QString unpaidOrder, unpaidCard, unpaidName, unpaidType;
  double owed() const { return owed_; }

  // Controls (by their names in the window).
  RadioGroup* RadioGroup1 = nullptr;  // 检索条件
  QLineEdit* Edit1 = nullptr;         // 检索信息
  QLineEdit* Edit2 = nullptr;         // quick find
  QPushButton* BitBtn1 = nullptr;     // 精确检索
  QPushButton* BitBtn2 = nullptr;     // 模糊检索
  QPushButton* BitBtn3 = nullptr;     // 显示全部未付物品
  QPushButton* BitBtn4 = nullptr;     // 按收件日期查询
  QGroupBox* GroupBox3 = nullptr;     // 收件日期
  QDateEdit* DateTimePicker2 = nullptr;
  QDateEdit* DateTimePicker3 = nullptr;
  QPushButton* BitBtn10 = nullptr;       // 查询
  QPushButton* BitBtn11 = nullptr;       // 关闭
  QDateEdit* DateTimePicker1 = nullptr;  // 付件日期
  QPushButton* BitBtn5 = nullptr;        // 付件
  QPushButton* BitBtn6 = nullptr;        // 补收欠款
  QPushButton* BitBtn7 = nullptr;        // 撤消单子
  QPushButton* BitBtn9 = nullptr;        // 查看照片
  QPushButton* BitBtn8 = nullptr;        // 退出
  QLabel* Label5 = nullptr;              // 未付款金额/次数为：
  QWidget* Panel1 = nullptr;             // the arrears panel (the arrears collection fills it)
  CheckListView* ListView1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

 signals:
  // "补收欠款", or the arrears choice "收" at hand-out: the arrears panel opens with the
  // first unpaid row captured.
  void arrearsPanelRequested();
  // The ticked unpaid rows were summed again (after a search, a click in the list, the
  // tick-all box, a collection): the arrears panel shows the same rows' amount.
  void tickedUnpaidSummed();

 public slots:
  void ExactSearch();  // 精确检索, Enter in 检索信息
  void FuzzySearch();  // 模糊检索
  void ShowAll();      // 显示全部未付物品
  void DateSearch();   // 查询 of 收件日期
  void QuickFind();    // every change of the quick-find edit
  void HandOut();      // 付件
  void CancelItems();  // 撤消单子
  void OpenArrearsPanel();
  void SumTickedUnpaid();
  void CaptureFirstUnpaidRow();

  // Pop-up menu entries, on the selected row.
  void ShowDetail();
  void ChooseTag();
  void EditStorage();
  void AddToOccupiedTag();
  void EditName();
  void EditPhone();
  void CopyPhone();
  void ShowPhoto();
  void ShowBalance();
  void Reprint();
  void RemindBySms();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildControls();
  // Moves the item of list row `row` to `tag` in one transaction; false (said) when refused.
  bool retag(int row, const QString& tag);
  // Lists the items `list` selects (handoutqueries.h); runList leaves the sum of the ticked
  // unpaid items as it was and says whether any item was found.
  void fill(const BoundQuery& list);
  bool runList(const BoundQuery& list);
  void editCustomer(const QString& column, const QString& prompt, const QString& done);
  int selectedRow(const QString& refusal);
  QString cell(int row, const QString& field) const;

  App& app_;
  double owed_ = 0;
};

}  // namespace yl
