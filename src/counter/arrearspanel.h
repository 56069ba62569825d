#pragma once
// The panel "补收欠款" that stands over the hand-out list and the settlement list: it collects
// the arrears of the ticked lines in cash or from one member card, then the host updates its
// list. The host supplies what is ticked, its business date and what to do after success.
#include <QDate>
#include <QGroupBox>
#include <functional>
#include <vector>

#include "counter/arrears.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class RadioGroup;
class Tquyi;
struct SlipTemplate;
class Report;

// What the voucher "补收款凭证" prints.
struct ArrearsVoucher {
  QString shop;  // 店铺名称 of the settings file
  QDate date;
  QString card, name, phone, type;
  QString balance;       // before the collection
  QString amount;        // collected (yuan or uses)
  QString balanceAfter;  // "0" in cash mode
};
Report arrearsVoucher(const SlipTemplate& t, const ArrearsVoucher& v);

class ArrearsPanel : public QGroupBox {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<std::vector<ArrearsLine>()> ticked;  // the rows ticked now, in list order
    std::function<QDate()> date;                       // the host's business date
    // After the commit: the lines now paid by `payerCard` ("现金" for cash) and `payerName`.
    std::function<void(const ArrearsSelection&, const QString& payerCard, const QString& payerName)>
        collected;
  };

  ArrearsPanel(App& app, ArrearsHost host, Hooks hooks, QWidget* parent = nullptr);

  // Captures the first unpaid ticked row and shows the panel in card mode; refuses (and stays
  // hidden) when nothing is owed or money and uses are ticked together.
  void openPanel();
  // Shows in "需要补收的欠款/次数：" what "保存" would collect from the rows ticked now; the host
  // calls it after every search, tick and tick-all, so the panel never shows another figure.
  void showOwed();

  RadioGroup* RadioGroup2 = nullptr;  // 选择付款方式: 0 cash, 1 card
  QGroupBox* GroupBox5 = nullptr;     // 会员卡支付
  QLineEdit* Edit11 = nullptr;        // 卡号
  QLineEdit* Edit12 = nullptr;        // 会员姓名
  QLineEdit* Edit13 = nullptr;        // 联系电话
  QLineEdit* Edit14 = nullptr;        // 卡内金额 / 卡内次数
  QLineEdit* Edit15 = nullptr;        // 会员类型
  QLabel* Label14 = nullptr;          // "卡内金额" or "卡内次数"
  QLabel* Label16 = nullptr;          // the amount owed
  QLineEdit* Edit16 = nullptr;        // hidden: shop name for the voucher
  QLineEdit* Edit17 = nullptr;        // hidden: balance after
  QPushButton* BitBtn11 = nullptr;    // 保存
  QPushButton* BitBtn12 = nullptr;    // 取消

  // The first unpaid row captured when the panel opened.
  ArrearsSelection captured() const { return captured_; }

 public slots:
  void BitBtn11Click();  // 保存
  void RadioGroup2Click();
  void Edit11KeyEnter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void clearCard(bool focus);
  void fillCard(const QString& name, const QString& phone, const QString& balance, const QString& type);
  void quietLookUp();
  bool cardMode() const;
  // The panel's own steps of "保存" (runSave): the checks before the transaction, which fill
  // the collection and its card payment, and the SMS and the voucher after the commit.
  struct PendingCollection;
  bool checkCollection(PendingCollection& p);
  void textMember(const PendingCollection& p);
  void printVoucher(const PendingCollection& p);

  App& app_;
  ArrearsHost host_;
  Hooks hooks_;
  ArrearsSelection captured_;
};

// Puts the arrears panel over the hand-out window's list: "补收欠款" and the arrears choice "收"
// open it, and the collected rows stay listed, paid.
void attachArrearsPanel(App& app, Tquyi& w);

}  // namespace yl
