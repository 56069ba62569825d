// The customer part of the intake window ("前台营业"), kept beside the window's own file: the
// member by card, search or password, the walk-in customer, and the switches of the customer
// row (entry date, preview, password check).
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/intakeitems.h"
#include "counter/intakequeries.h"
#include "counter/intakesettings.h"
#include "counter/shouyifrm.h"
#include "members/cardrules.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "shell/procedures.h"

namespace yl {

namespace {

const QString kYes = QStringLiteral("是");
const QString kLostCard = QStringLiteral(
    "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
    "换卡历史记录”里找到该卡号的挂失记录，"
    "删除即可重新使用该卡号！");
const QString kUnknownCard =
    QStringLiteral("卡号不正确！请用刷卡机直接刷卡或者用键盘输入正确的卡号后敲一下回车键！");

}  // namespace

// Member mode is item 0 of RzRadioGroup1 and walk-in mode is item 1, as RzRadioGroup1Click
// branches on them.
bool Tshouyi::isMember() const {
  return RzRadioGroup1->itemIndex() == 0;
}

bool Tshouyi::isCountCard() const {
  return isMember() && memberType() == kCountCardType;
}

QString Tshouyi::memberType() const {
  return Edit18->text().trimmed();
}

// The switch goes back to its first item before it is enabled or disabled, so a disabled switch
// never stays on another item.
void Tshouyi::setArrearsAllowed(bool allowed) {
  RzRadioGroup2->setItemIndex(0);
  RzRadioGroup2->setEnabled(allowed);
}

// Empties the card box, every field loadMember fills except the discount box, and Edit5, which
// SpeedButton1Click enables only while the password check is on.
void Tshouyi::emptyMemberFields() {
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit6, Edit5, Edit17, Edit18, Edit26}) e->clear();
}

// A count card shows 卡内次数 and 次; everything else shows 卡内余额 and 元.
void Tshouyi::setBalanceCaptions(bool count) {
  GroupBox24->setTitle(count ? QStringLiteral("卡内次数") : QStringLiteral("卡内余额"));
  Label11->setText(count ? QStringLiteral("次") : QStringLiteral("元"));
}

// The card number is not set here. Edit18 is written before the callers call setBalanceCaptions,
// which reads the type back through memberType.
void Tshouyi::loadMember(const QSqlRecord& r) {
  Edit2->setText(fieldText(r, "会员姓名").trimmed());
  Edit6->setText(fieldText(r, "联系电话").trimmed());
  Edit3->setText(fieldText(r, "卡内金额").trimmed());
  // Both callers clear Edit4 first, so it becomes "0" and Edit26 shows balanceAfter of the balance
  // and "0".
  if (Edit4->text().trimmed().isEmpty()) Edit4->setText(QStringLiteral("0"));
  Edit26->setText(balanceAfter(Edit3->text(), Edit4->text()));
  Edit17->setText(fieldText(r, "地址").trimmed());
  Edit18->setText(fieldText(r, "会员类型").trimmed());
  ComboBox2->setEditText(fieldText(r, "折扣").trimmed());
}

// Runs on Enter in the card box. A lost or unknown card gives its message and empties the member
// fields; a found card is loaded and the order lines are dropped.
void Tshouyi::Edit1KeyDown() {
  Edit4->clear();
  Edit1->setText(Edit1->text().trimmed());
  const QString card = Edit1->text();
  auto refuse = [this](const QString& message) {
    say(message);
    emptyMemberFields();
    ComboBox2->setCurrentIndex(0);
    Edit1->setFocus();
  };
  QSqlRecord member;
  switch (findCard(app_, card, &member)) {
    case CardState::Lost:
      refuse(kLostCard);
      return;
    case CardState::Unknown:
      refuse(kUnknownCard);
      return;
    case CardState::Found:
      break;
  }
  loadMember(member);
  setBalanceCaptions(memberType() == kCountCardType);
  // Lines entered under the card shown before are dropped with the grid, so an order never carries
  // lines from another card.
  lines_.clear();
  AdvStringGrid1->clearLines();
  Edit10->setFocus();  // leaving the card box loads the same card again
}

// Runs when focus leaves the card box, unless loadingCard_ is set. It reads memberByCard directly
// and says nothing when no row comes back.
void Tshouyi::Edit1Exit() {
  Edit4->clear();
  Edit1->setText(Edit1->text().trimmed());
  const auto found = rows(app_.db(), memberByCard(Edit1->text()));
  if (found.empty()) return;  // the previous member stays on the screen
  setBalanceCaptions(false);
  loadMember(found.front());
  setBalanceCaptions(memberType() == kCountCardType);
  lines_.clear();
  AdvStringGrid1->clearLines();
}

// Both branches hide both search panels, set the discount to 10 and drop the order lines. Walk-in
// mode empties the member fields and shows the walk-in search; member mode clears the walk-in name
// and phone.
void Tshouyi::RzRadioGroup1Click() {
  setBalanceCaptions(false);
  GroupBox5->hide();
  GroupBox20->hide();
  if (RzRadioGroup1->itemIndex() == 1) {
    emptyMemberFields();
    ComboBox2->setEditText(QStringLiteral("10"));
    GroupBox2->setEnabled(true);
    GroupBox1->setEnabled(false);
    GroupBox4->hide();
    GroupBox19->show();
    lines_.clear();
    AdvStringGrid1->clearLines();
    Edit7->setFocus();
  } else {
    GroupBox1->setEnabled(true);
    GroupBox2->setEnabled(false);
    Edit7->clear();
    Edit9->clear();
    Edit1->setFocus();
    ComboBox2->setEditText(QStringLiteral("10"));
    GroupBox4->show();
    GroupBox19->hide();
    lines_.clear();
    AdvStringGrid1->clearLines();
  }
}

void Tshouyi::Edit8Change() {
  const BoundQuery q = searchMembers(Edit8->text().trimmed());
  DBGridEh5->load(app_.db(), q.sql, q.values);
  // Placed in the panel's own parent: the window's content when it scrolls on a small screen.
  QWidget* over = GroupBox5->parentWidget();
  const QPoint at = GroupBox4->mapTo(over, QPoint(0, GroupBox4->height()));
  // The panel sits under GroupBox4 but is pulled left so its right edge stays inside the parent:
  // with the parent 1000 wide, the panel 400 wide and GroupBox4 at x 700, it goes to x 600.
  GroupBox5->move(qMin(at.x(), over->width() - GroupBox5->width()), at.y());
  GroupBox5->show();
  GroupBox5->raise();
}

void Tshouyi::pickMember() {
  if (DBGridEh5->currentRow() < 0) return;
  // The list holds what it shows; the chosen member's row is read whole.
  const auto found = rows(app_.db(), memberByRid(DBGridEh5->value(QStringLiteral("rid"))));
  if (found.empty()) return;
  const QSqlRecord& r = found.front();
  auto v = [&r](const char* f) { return fieldText(r, f).trimmed(); };
  auto n = [&r](const char* f) { return figureOrEmpty(r.value(QString::fromUtf8(f))); };
  const bool wasCount = memberType() == kCountCardType;
  Edit1->setText(v("会员卡号"));
  Edit2->setText(v("会员姓名"));
  Edit3->setText(n("卡内金额"));
  // Edit4 is not cleared here, so an amount already typed there stays and Edit26 shows the balance
  // after it.
  if (Edit4->text().trimmed().isEmpty()) Edit4->setText(QStringLiteral("0"));
  Edit26->setText(balanceAfter(Edit3->text(), Edit4->text()));
  Edit6->setText(v("联系电话"));
  Edit17->setText(v("地址"));
  Edit18->setText(v("会员类型"));
  ComboBox2->setEditText(n("折扣"));
  // Lines priced in money never become uses of a count card, nor the other way round.
  const bool isCount = memberType() == kCountCardType;
  if (isCount != wasCount) {
    lines_.clear();
    AdvStringGrid1->clearLines();
    setBalanceCaptions(isCount);
    updateTotals(true);
    Edit26->setText(numText(parseNumber(Edit3->text()).value_or(0)));
  }
  GroupBox5->hide();
  // eventFilter skips Edit1Exit while this is set, so moving focus off the card box does not run
  // the card lookup again.
  loadingCard_ = true;  // the card box is filled from the search, not typed
  Edit10->setFocus();
  loadingCard_ = false;
  // From walk-in mode, this switch runs RzRadioGroup1Click's member branch, which sets the
  // discount to 10, drops the lines and moves focus to the card box.
  if (RzRadioGroup1->itemIndex() != 0) RzRadioGroup1->setItemIndex(0);
}

// The phone is looked up by name only when the phone box is empty, so a typed phone is kept.
void Tshouyi::Edit7Enter() {
  if (Edit9->text().trimmed().isEmpty()) {
    const QVariant phone = value(app_.db(), walkInPhone(Edit7->text().trimmed()));
    Edit9->setText(phone.toString());
  }
  Edit9->setFocus();
}

void Tshouyi::Edit9Enter() {
  if (Edit7->text().trimmed().isEmpty()) {
    const QVariant name = value(app_.db(), walkInName(Edit9->text().trimmed()));
    Edit7->setText(name.toString());
  }
  Edit10->setFocus();
}

void Tshouyi::Edit19Change() {
  const BoundQuery q = searchWalkIns(Edit19->text().trimmed());
  DBGridEh1->load(app_.db(), q.sql, q.values);
  // Placed in the panel's own parent: the window's content when it scrolls on a small screen.
  QWidget* over = GroupBox20->parentWidget();
  const QPoint at = GroupBox19->mapTo(over, QPoint(0, GroupBox19->height()));
  GroupBox20->move(qMin(at.x(), over->width() - GroupBox20->width()), at.y());
  GroupBox20->show();
  GroupBox20->raise();
}

// Name and phone come straight from the result row. From member mode, the switch runs
// RzRadioGroup1Click's walk-in branch, which empties the member fields, drops the lines and moves
// focus to Edit7.
void Tshouyi::pickWalkIn() {
  if (DBGridEh1->currentRow() < 0) return;
  Edit7->setText(DBGridEh1->value(QStringLiteral("顾客姓名")).toString().trimmed());
  Edit9->setText(DBGridEh1->value(QStringLiteral("联系电话")).toString().trimmed());
  GroupBox20->hide();
  Edit10->setFocus();
  if (RzRadioGroup1->itemIndex() != 1) RzRadioGroup1->setItemIndex(1);
}

void Tshouyi::DateTimePicker2Change() {
  // The pick-up date is the entry date plus the pickUpDays setting: an entry at 10:00 on the 1st
  // with 3 days gives 10:00 on the 4th.
  DateTimePicker1->setDateTime(DateTimePicker2->dateTime().addDays(pickUpDays(app_.settings())));
}

// Turns preview off after a confirmation. A failed write gives its message and leaves the button
// shown; a successful one hides it through layOutEntryDate.
void Tshouyi::BitBtn14Click() {
  if (!app_.dialogs().okCancel(this,
                               QStringLiteral("您现在的打印模式是：预览后打印，建议您关闭预览直接打印，这样可"
                                              "以大大提高处理速度。关闭预览后，您可以在"
                                              "需要打印预览时到“系统设置”→“小票打印、店铺名称设置”里恢复打印"
                                              "预览。点\"确定\"关闭打印预览；点\"取消\"不关闭"
                                              "打印预览！"),
                               QStringLiteral("询问"), Icon::Question))
    return;
  try {
    app_.settings().write(keys::Preview, QStringLiteral("否"));
  } catch (const SettingsError&) {
    say(QStringLiteral(
        "打印预览关闭失败，您可以到“系统设置”→“小票打印、拍照功能及店铺名称设置”里关闭打印预览！"));
    return;
  }
  say(QStringLiteral("打印预览关闭成功！"), Icon::Information);
  layOutEntryDate(false);
}

void Tshouyi::SpeedButton1Click() {
  if (!RequireAdministrator(app_, this,
                            QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行此项操作！")))
    return;
  const bool closing = SpeedButton1->text() == QStringLiteral("关闭密码验证");
  const QString question =
      closing
          ? QStringLiteral("确实要关闭密码验证？如果进行本项操作，以后会员刷卡就不需要输入密码，请谨慎操作！")
          : QStringLiteral(
                "确实要开启密码验证？如果进行本项操作，以后会员刷卡就需要输入密码了，请谨慎操作！");
  if (!ConfirmThreeTimes(app_, this, question, QStringLiteral("询问"), kCheckPrefixes)) return;
  app_.settings().write(keys::NeedPassword, closing ? QStringLiteral("否") : kYes);
  // Edit5 follows the new setting, and the loaded member is emptied so the next card is read under
  // it.
  Edit5->setEnabled(!closing);
  SpeedButton1->setText(closing ? QStringLiteral("开启密码验证") : QStringLiteral("关闭密码验证"));
  emptyMemberFields();
  Edit1->setFocus();
}

}  // namespace yl
