// The save of the intake window ("保存"), kept beside the window's own file: its steps for
// runSave — the checks, the confirmation, the card payment, the rows of the one transaction,
// and the SMS, the receipt and the fresh order that follow the commit.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "counter/intakesave.h"
#include "counter/orderids.h"
#include "counter/shoujiantishifrm.h"
#include "counter/shouyifrm.h"
#include "counter/zhaolingfrm.h"
#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/radiogroup.h"
#include "platform/savesteps.h"
#include "platform/stringgrid.h"
#include "shell/duanxinfrm.h"

namespace yl {

namespace {

const QString kTitle = QStringLiteral("提示");

void refuse(App& app, QWidget* owner, const QString& text) {
  app.dialogs().message(owner, text, kTitle, Icon::Error);
}

}  // namespace

struct Tshouyi::PendingOrder {
  std::optional<SmsAccount> sms;
  CardPaymentPlan plan;
  IntakeOrder order;
  double balanceAfter = 0;  // what the card holds once the order is booked
};

void Tshouyi::BitBtn1Click() {
  // Every read before the transaction (the card, the order number) sits inside the save's
  // handling: a database that cannot be read leaves the order on the screen for another try.
  PendingOrder p;
  runSave(app_, this,
          {.check = [&] { return checkOrder(p); },
           .write =
               [&](Transaction& tx) {
                 p.balanceAfter = recheckCard(app_, tx, p.plan);
                 writeIntakeOrder(app_, tx, p.order, p.plan, p.balanceAfter);
               },
           .unsaved = [this](const DbError& e) { refuseUnsaved(e); },
           // While the receipt is asked for and printed, 卡内余额 shows what the card holds now:
           // the top-up in, the order out only when it was paid.
           .notice =
               [&] {
                 if (p.order.member) Edit26->setText(numText(p.balanceAfter));
               },
           .sms = [&] { textCustomer(p); },
           .printQuestion = QStringLiteral("保存成功！打印小票吗？点“是”打印；点“否”不打印！"),
           // The order is booked: a receipt that cannot be read is said, never taken for an
           // unsaved order.
           .print =
               [&] {
                 printReceipt(p.order.number,
                              p.order.countCard ? ReceiptFamily::CountCard : ReceiptFamily::Money);
               },
           .unprinted = QStringLiteral("营业单已经保存，但小票未能打印！"),
           .clear = [this] { resetAfterSave(); }});
}

void Tshouyi::refuseUnsaved(const DbError& e) {
  showError(app_.dialogs(), this, QStringLiteral("营业单没有保存，营业单仍在窗口中！\n") + e.text());
}

bool Tshouyi::checkOrder(PendingOrder& p) {
  // Preparation: the SMS account is read before the save; a failure only means no SMS.
  try {
    p.sms = ReadSmsAccount(app_);
  } catch (const DbError&) {
  }
  Edit1->setText(Edit1->text().trimmed());
  Edit32->clear();  // the receipt prints every remark line
  const bool member = isMember();
  const bool paidNow = RzRadioGroup2->itemIndex() == 0;

  // The lines.
  const int incomplete = completeLines(lines_);
  showLines();
  if (incomplete >= 0) {
    refuse(app_, this, QStringLiteral("请将营业单表格填写完整！"));
    AdvStringGrid1->setCurrent(std::max(AdvStringGrid1->col(), 1), incomplete + StringGrid::kFixedRows);
    return false;
  }
  if (!hasLines(lines_)) {
    refuse(app_, this,
           QStringLiteral(
               "对不起！营业单表格里没有任何内容，空表不能保存！填写或选择服务项目详细信息后，请点“添加到表"
               "格”！"));
    return false;
  }
  // A number cell edited into no number stops the save before the confirmation, the change or
  // the card are asked for.
  if (const auto bad = firstBadNumber(lines_, isCountCard())) {
    refuse(app_, this, bad->message);
    AdvStringGrid1->setCurrent(static_cast<int>(bad->col), bad->line + StringGrid::kFixedRows);
    return false;
  }
  const auto total = orderTotal(lines_, isCountCard());
  if (!total) {
    showError(app_.dialogs(), this, QStringLiteral("营业单表格里的总价/总次数不是正确的数字，请检查修改！"));
    return false;
  }
  Edit4->setText(numText(*total));
  if (*total <= 0 &&
      !app_.dialogs().okCancel(
          this,
          QStringLiteral("请您认真核对，本次消费：") + Edit4->text() +
              QStringLiteral("元！消费金额为0或者负数。正确吗？是否继续？继续请点“确定”，否则点“取"
                             "消”退出后重新检查核对！"),
          QStringLiteral("询问"), Icon::Question))
    return false;
  if (!ConfirmOrder(app_, Edit4->text(), member, paidNow)) return false;

  // The card: lost, present, known, uses, password, cash top-up. The lines were priced in the
  // unit of the card as it was loaded (uses or yuan): a card of the other kind now — its type
  // changed in another window meanwhile — is refused, never charged the figures in its unit.
  const bool pricedInUses = isCountCard();
  CardPaymentTexts texts;
  texts.countCardForMoney =
      QStringLiteral(
          "会员卡号“%1”现在是计次会员卡，营业单是按金额计价的，没有保存！请重新读卡后再添加服务项目。")
          .arg(Edit1->text());
  texts.moneyCardForUses =
      QStringLiteral(
          "会员卡号“%1”现在不是计次会员卡，营业单是按次数计价的，没有保存！请重新读卡后再添加服务项目。")
          .arg(Edit1->text());
  CardPaymentPlan& plan = p.plan;
  plan = CardPayment(app_, this,
                     {.card = Edit1->text(),
                      .member = member,
                      .paidNow = paidNow,
                      .due = *total,
                      .kind = pricedInUses ? OrderKind::Uses : OrderKind::Money,
                      .texts = texts});
  if (!plan.ok()) {
    if (plan.stop == CardStop::Lost || plan.stop == CardStop::UnknownCard) emptyMemberFields();
    if (plan.stop == CardStop::UnknownCard && ComboBox2->count() > 0) ComboBox2->setCurrentIndex(0);
    if (plan.stop == CardStop::Lost || plan.stop == CardStop::NoCard || plan.stop == CardStop::UnknownCard)
      Edit1->setFocus();
    return false;
  }
  if (member) {
    // The fresh values of the card are the ones saved and texted.
    Edit1->setText(plan.card);
    Edit2->setText(plan.name);
    Edit6->setText(plan.phone);
    Edit3->setText(numText(plan.balance));
    Edit26->setText(numText(plan.balanceAfter()));
  }
  if (!member && paidNow) ShowChange(app_, Edit4->text());

  const QDateTime now = app_.clock().now();
  IntakeOrder& o = p.order;
  o.member = member;
  o.paidNow = paidNow;
  o.card = member ? plan.card : QString();
  o.memberType = member ? plan.type.trimmed() : Edit18->text().trimmed();
  o.countCard = member && plan.countCard;
  o.name = member ? plan.name : Edit7->text();
  o.phone = member ? plan.phone : Edit9->text();
  o.walkInName = Edit7->text().trimmed();
  o.total = *total;
  o.entryDate = DateTimePicker2->date();
  o.pickupDate = DateTimePicker1->date();
  o.now = now;
  o.op = app_.currentOperator();
  o.lines = &lines_;
  o.number = nextOrderNumber(app_.db());
  o.serial = nextLineSerial(app_.db(), now.date());
  Label8->setText(QString::number(o.number));
  LineSerial = o.serial;
  Label4->setText(o.serial);

  return true;
}

void Tshouyi::textCustomer(const PendingOrder& p) {
  // Never for an unpaid order or without a recipient.
  const IntakeOrder& o = p.order;
  if (!p.sms || !o.paidNow) return;
  if (o.member && p.sms->consumption) {
    const auto fresh = rows(app_.db(), memberByRid(p.plan.rid));
    if (fresh.empty()) return;
    Edit2->setText(Edit2->text().trimmed());
    const QString balance = numText(fresh[0].value(QStringLiteral("卡内金额")).toDouble());
    const QString points = numText(fresh[0].value(QStringLiteral("积分")).toDouble());
    SendSms(
        app_, *p.sms, Edit6->text().trimmed(),
        memberSmsBody(Edit2->text(), p.plan.card, o.now, Edit4->text(), balance, points, p.plan.countCard),
        SmsLabels::Plain);
  } else if (!o.member && p.sms->walkIn) {
    Edit7->setText(Edit7->text().trimmed());
    SendSms(app_, *p.sms, Edit9->text().trimmed(), walkInSmsBody(Edit7->text(), o.now.date(), Edit4->text()),
            SmsLabels::Plain);
  }
}

void Tshouyi::resetAfterSave() {
  abandonedTags_.clear();  // the save freed every reservation
  Label8->clear();
  LineSerial.clear();
  Label4->clear();
  try {
    Label8->setText(QString::number(nextOrderNumber(app_.db())));
    LineSerial = nextLineSerial(app_.db(), app_.clock().now().date());
    Label4->setText(LineSerial);
  } catch (const DbError&) {
    // Only the numbers shown for the next order; its save reads them again.
  }
  lines_.clear();
  AdvStringGrid1->clearLines();
  for (QLineEdit* e :
       {Edit1, Edit2, Edit4, Edit3, Edit5, Edit6, Edit17, Edit18, Edit26, Edit7, Edit9, Edit30, Edit31})
    e->clear();
  setBalanceCaptions(false);
  RzRadioGroup2->setItemIndex(0);
  if (isMember())
    Edit1->setFocus();
  else
    Edit7->setFocus();
}

}  // namespace yl
