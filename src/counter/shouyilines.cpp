// The line entry of the intake window ("前台营业"), kept beside the window's own file: the
// line inputs and their pickers, the quick entries, the copy of an earlier line, the line
// added to the order, and the order grid's own edits.
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/intakeitems.h"
#include "counter/intakequeries.h"
#include "counter/pickers.h"
#include "counter/shouyifrm.h"
#include "counter/tags.h"
#include "counter/xuanzeshoujianfrm.h"
#include "members/cardrules.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "platform/stringgrid.h"
#include "shell/pointsforamount.h"
#include "shell/windows.h"
#include "stock/commonitems.h"

namespace yl {

namespace {

const QString kYes = QStringLiteral("是");
const QString kNoCard =
    QStringLiteral("请您刷卡或输入正确的卡号后回车！注意；输入卡号后必须敲一下键盘上的回车键！");
const QString kItemNotForCount = QStringLiteral(
    "对不起！此“服务项目”不支持计次会员消费，如果要启用本“服务项目”的计次消费功能，请点“系统设置”→“服务项目-"
    "价格设置”"
    "修改本服务项目、启用计次消费功能。");
const QString kItemInCategoryNotForCount = QStringLiteral(
    "对不起！此“服务项目-物品名称”不支持计次会员消费，如果要启用本“服务项目-物品名称”的计次消费功能，"
    "请点“系统设置”→“基础信息设置”→“设置服务项目-物品名称-价格”修改本项目、启用计次消费功能。");
const QString kQuickNotForCount = QStringLiteral(
    "对不起！此常用快捷操作不支持计次会员消费，如果要启用本快捷操作的计次消费功能，请点“系统设置”→“常用快捷操"
    "作设置”"
    "启用计次消费功能。");

}  // namespace

// Passes at once for a walk-in order, or when the 卡内余额 box (Edit26) holds text, which counts as a
// loaded card. Otherwise it says kNoCard, empties the card box, puts the focus there, empties the
// line inputs and returns false, so nothing typed stays behind for a line without a card.
bool Tshouyi::RequireLoadedCard() {
  if (!isMember() || !Edit26->text().isEmpty()) return true;
  say(kNoCard);
  Edit1->clear();
  Edit1->setFocus();
  emptyLineInputs();
  return false;
}

// Empties the eight line boxes and the remark, and sets the quantity back to 1. The discount box
// and the three staff boxes are left as they are, so they carry over to the next line.
void Tshouyi::emptyLineInputs() {
  for (QLineEdit* e : {Edit10, Edit11, Edit12, Edit14, Edit15, Edit16, Edit21, Edit25}) e->clear();
  ComboBox5->setEditText(QString());
  AdvSpinEdit1->setValue(1);
}

// The count-card rule on an item of the price list (null: not in it). False when refused.
bool Tshouyi::applyCountRule(const QSqlRecord* item, const QString& message, bool focusItem) {
  // A card that is not a count card passes untouched, and the price the caller put in Edit12
  // stays.
  if (!isCountCard()) return true;
  const std::optional<QString> uses = countCardUses(item);
  // An empty result refuses the line. The price, item and category boxes are emptied so the stale
  // figures cannot be added. The focus moves to the item box only when focusItem is set;
  // Edit16Exit passes false because the focus is already leaving the category box.
  if (!uses) {
    say(message);
    Edit12->clear();
    Edit10->clear();
    Edit16->clear();
    if (focusItem) Edit10->setFocus();
    return false;
  }
  // On a count card Edit12 holds the number of uses, not a price. The discount is set to the same
  // "10" that addLineFromInputs uses when the discount box is empty.
  Edit12->setText(*uses);
  ComboBox2->setEditText(QStringLiteral("10"));
  return true;
}

void Tshouyi::itemLookup() {
  // The typed item is looked up in the price list. No match empties the price, and the count rule
  // then gets a null row, which refuses a count card.
  const auto found = rows(app_.db(), priceItem(Edit10->text().trimmed()));
  Edit12->setText(found.empty() ? QString() : fieldText(found.front(), "价格"));
  applyCountRule(found.empty() ? nullptr : &found.front(), kItemNotForCount);
}

void Tshouyi::Edit10DblClick() {
  runPicker(PickList::Item);
}

// Returns false only when the list behind the picker has no rows. A dialog closed with nothing
// picked still returns true, so pickerChain goes on.
bool Tshouyi::runPicker(PickList p) {
  // What an empty table says, in the order of PickList.
  static const char* const emptyText[] = {
      "您没有设置任何\"服务项目\"，请点\"基本设置\"→\"服务项目-价格设置\"来设置！然后重新选择。",
      "您还没有设置\"服务项目\"，请点\"基本设置\"→\"服务项目/物品名称/价格设置\"来设置！",
      "您还没有设置“颜色”，请点“系统设置”→“基本设置”来设置颜色！",
      "您还没有设置“品牌”，请点“系统设置”→“基本设置”来设置品牌！",
      "您还没有设置“备注”，请点“系统设置”→“备注内容设置”来设置备注！然后重新选择。",
      "您还没有设置“附件”，请点“系统设置”→“基本设置”来设置附件！",
      "您还没有设置“牌号”，请点“系统设置”→“牌号管理”来设置牌号！",
  };
  // emptyText is indexed by the enumerator's value, so its entries must keep the order of
  // PickList.
  if (!pickListHasRows(app_.db(), p)) {
    say(QString::fromUtf8(emptyText[static_cast<int>(p)]));
    return false;
  }
  // Each picker's "上一步" shows the one before it in the chain.
  Tdanxuanleixing& items = app_.form<Tdanxuanleixing>();
  items.previous = &app_.form<Tdanxuanxiangmu>();
  app_.form<Tyanse>().previous = &items;
  app_.form<Tpinpai>().previous = &app_.form<Tyanse>();
  app_.form<Txiaci>().previous = &app_.form<Tpinpai>();
  app_.form<Tduoxuanfujian>().previous = &app_.form<Txiaci>();
  app_.form<Txuanxiepai>().previous = &app_.form<Tduoxuanfujian>();

  auto show = [this](PickerDialog& d) {
    app_.dialogs().exec(d);
    return d.PickedValue;
  };
  // An empty box keeps the focus so the value can be typed by hand. Otherwise the focus moves on
  // to the next input in entry order.
  auto focusEither = [](QLineEdit* box, QWidget* next) {
    (box->text().isEmpty() ? static_cast<QWidget*>(box) : next)->setFocus();
  };
  switch (p) {
    case PickList::Item: {
      const QString v = show(items);
      // The price is looked up only when something was picked, using the untrimmed pick. An item
      // that is not in the price list passes a null QVariant to figureOrEmpty.
      Edit10->setText(v.trimmed());
      if (!v.isEmpty()) {
        const auto found = rows(app_.db(), priceItem(v));
        const QVariant price = found.empty() ? QVariant() : found.front().value(QStringLiteral("价格"));
        Edit12->setText(figureOrEmpty(price));
      }
      if (!Edit10->text().isEmpty()) ComboBox2->setFocus();
      break;
    }
    case PickList::Category:
      Edit16->setText(show(app_.form<Tdanxuanxiangmu>()));
      focusEither(Edit16, Edit11);
      break;
    case PickList::Colour:
      Edit11->setText(show(app_.form<Tyanse>()));
      focusEither(Edit11, Edit15);
      break;
    case PickList::Brand:
      Edit15->setText(show(app_.form<Tpinpai>()));
      focusEither(Edit15, ComboBox5);
      break;
    case PickList::Remark: {
      const QString v = show(app_.form<Txiaci>()).trimmed();
      ComboBox5->setEditText(v);
      // A picked remark adds the line at once through BitBtn2Click. An empty pick leaves the focus
      // in the remark box.
      if (v.isEmpty())
        ComboBox5->setFocus();
      else
        BitBtn2Click();
      break;
    }
    case PickList::Accessory:
      Edit21->setText(show(app_.form<Tduoxuanfujian>()).trimmed());
      focusEither(Edit21, Edit14);
      break;
    case PickList::Tag:
      Edit14->setText(show(app_.form<Txuanxiepai>()));
      focusEither(Edit14, ComboBox3);
      break;
  }
  return true;
}

// The automatic chain of the hidden category box: category, item, then each picker the
// settings ask for.
void Tshouyi::pickerChain() {
  // All five pop-up settings are read before any dialog opens. open[i] goes with rest[i], so
  // keys::PopUps must list colour, brand, remark, accessory and tag in that order. Only an empty
  // category or item list stops the chain.
  const Settings s = app_.settings();
  bool open[5];
  for (int i = 0; i < 5; ++i) open[i] = s.read(*keys::PopUps[i]) == kYes;
  if (!runPicker(PickList::Category)) return;
  if (!runPicker(PickList::Item)) return;
  const PickList rest[] = {PickList::Colour, PickList::Brand, PickList::Remark, PickList::Accessory,
                           PickList::Tag};
  for (int i = 0; i < 5; ++i)
    if (open[i]) runPicker(rest[i]);
}

void Tshouyi::Edit16Exit() {
  // Runs only when an item is typed. The item is then looked up within the typed category, and a
  // row missing from that pair refuses a count card.
  if (Edit10->text().trimmed().isEmpty()) return;
  const auto found = rows(app_.db(), priceItemInCategory(Edit10->text().trimmed(), Edit16->text().trimmed()));
  Edit12->setText(found.empty() ? QString() : fieldText(found.front(), "价格"));
  applyCountRule(found.empty() ? nullptr : &found.front(), kItemInCategoryNotForCount, false);
}

// The hidden password box: the card and its password together load the member.
void Tshouyi::Edit5Enter() {
  // The card number is trimmed but the password is not. Either a wrong card or a wrong password
  // empties the member fields.
  const auto found = rows(app_.db(), memberByCard(Edit1->text().trimmed()));
  // The password is compared exactly, letter case included.
  if (found.empty() || found.front().value(QStringLiteral("密码")).toString() != Edit5->text()) {
    say(QStringLiteral("卡号或密码不正确！请刷卡或输入正确的卡号并输入正确的密码后回车！"));
    emptyMemberFields();
    return;
  }
  loadMember(found.front());
}

// The hidden photo button: marks the current line with a photo key; no picture is taken.
void Tshouyi::photoClick() {
  // The grid row is turned into a line index. Rows outside the order and free lines are ignored.
  const int i = AdvStringGrid1->row() - StringGrid::kFixedRows;
  if (i < 0 || i >= lines_.size() || lines_[i].isFree()) return;
  // Only the exact setting "否" refuses; any other value, an empty one included, lets the photo key
  // through.
  if (app_.settings().read(keys::Photo) == QStringLiteral("否")) {
    say(
        QStringLiteral("拍照功能已经关闭,如果需要拍照,请点“系统设置”→“小票打印、拍照功能及店铺名称设置”"
                       "来启用拍照功能！"));
    return;
  }
  // The key is made once per line. A later click only shows the existing key in Edit27, which
  // addLineFromInputs reads as the photo of the next line it adds.
  if (lines_[i][LineCol::Photo].isEmpty()) {
    lines_[i][LineCol::Photo] = photoKey(app_.clock().now());
    showLine(i);
  }
  Edit27->setText(lines_[i][LineCol::Photo]);
}

void Tshouyi::Edit25Enter() {
  const QString number = Edit25->text().trimmed();
  if (number.isEmpty()) {
    say(QStringLiteral("请输入快捷编号后回车！"));
    Edit25->setFocus();
    return;
  }
  const auto found = rows(app_.db(), priceItemByNumber(number));
  if (found.empty()) {
    say(QStringLiteral("该快捷编号不存在！"));
    Edit25->clear();
    Edit25->setFocus();
    return;
  }
  // The flag makes addLineFromInputs return the focus to this quick box after the line is added.
  // Every refusal here resets it, so a later manual add goes back to the item box.
  fromQuickNumber_ = true;
  // While Edit10 is filled, its signals are blocked until this method returns, so none of its
  // connected handlers runs. The price is taken from the same row instead.
  const QSignalBlocker block(Edit10);
  Edit10->setText(fieldText(found.front(), "服装类型").trimmed());
  Edit12->setText(fieldText(found.front(), "价格").trimmed());
  if (!applyCountRule(&found.front(), kItemNotForCount)) {
    fromQuickNumber_ = false;
    Edit25->clear();
    return;
  }
  Edit25->clear();
  ComboBox2->setFocus();
}

void Tshouyi::readQuickCaptions() {
  const Settings s = app_.settings();
  // Slots are numbered from 1 but the buttons from 0. For example, slot 3 sets quickButtons[2] to
  // "name-price元".
  for (int n = 1; n <= kCommonItemCount; ++n) {
    const CommonServiceItem item = commonItemForIntake(s, n);
    quickButtons[n - 1]->setText(item.name + QLatin1Char('-') + item.price + QStringLiteral("元"));
  }
}

// Colour, brand, remark and accessory are emptied first so that no value from an earlier line
// rides along. An empty name or category becomes "无".
void Tshouyi::quickClick(int n) {
  const Settings s = app_.settings();
  Edit11->clear();
  Edit15->clear();
  ComboBox5->setEditText(QString());
  Edit21->clear();
  // A slot never set charges what its caption shows: 5 × N yuan.
  const CommonServiceItem slot = commonItemForIntake(s, n);
  const QString item = slot.name.trimmed();
  Edit10->setText(item.isEmpty() ? QStringLiteral("无") : item);
  const QString category = s.read(keys::CommonItemName.at(n)).trimmed();
  Edit16->setText(category.isEmpty() ? QStringLiteral("无") : category);
  Edit12->setText(slot.price);
  if (!RequireLoadedCard()) return;
  // A count card takes the slot's count of uses in place of its price. A slot that is not enabled
  // for count cards leaves the price box empty and adds nothing.
  if (isCountCard()) {
    if (!slot.countCard) {
      say(kQuickNotForCount);
      Edit12->clear();
      return;
    }
    Edit12->setText(slot.count.trimmed());
    ComboBox2->setEditText(QStringLiteral("10"));
  }
  // Index 0 of RzRadioGroup2 is what checkOrder reads as paid now, so every quick line is booked
  // on an order paid at once.
  RzRadioGroup2->setItemIndex(0);
  RadioGroup1->setItemIndex(1);
  BitBtn2Click();
}

void Tshouyi::Label10Click() {
  // After the item is opened, the captions are read again so that any change to the slots shows on
  // the buttons straight away.
  clickItem(app_, QStringLiteral("N38"));
  readQuickCaptions();
}

void Tshouyi::BitBtn4Click() {
  if (isCountCard()) {
    say(QStringLiteral("对不起！计次会员无法使用本功能。"));
    return;
  }
  // The trimmed text is written back first, so an entry made only of spaces counts as empty and
  // does nothing.
  Edit31->setText(Edit31->text().trimmed());
  if (Edit31->text().isEmpty()) return;
  // The amount is taken to the fen, and the box shows the figure the line is priced at.
  const auto amount = parseMoney(Edit31->text());
  if (!amount) {
    say(QStringLiteral("请输入正确的金额！"));
    Edit31->setFocus();
    return;
  }
  // The line is named "无" in the category "无" and priced at the parsed amount. Edit31 is emptied
  // after BitBtn2Click whatever the add's outcome.
  Edit31->setText(numText(*amount));
  Edit11->clear();
  Edit15->clear();
  ComboBox5->setEditText(QString());
  Edit21->clear();
  Edit10->setText(QStringLiteral("无"));
  Edit16->setText(QStringLiteral("无"));
  Edit12->setText(Edit31->text());
  RzRadioGroup2->setItemIndex(0);
  RadioGroup1->setItemIndex(1);
  BitBtn2Click();
  Edit31->clear();
  Edit31->setFocus();
}

void Tshouyi::RzToolButton1Click() {
  // The focus goes to the quick box first, so every return below, except the card refusal, leaves
  // it there.
  Edit25->setFocus();
  if (isMember() && Edit26->text().isEmpty()) {
    // The copy's own refusal: the text of the card check, nothing emptied.
    say(kNoCard);
    Edit1->setFocus();
    return;
  }
  Txuanzeshoujian& dlg = app_.form<Txuanzeshoujian>();
  // A member's history is found by card number, and a walk-in's by the name and phone boxes
  // (Edit7, Edit9).
  const BoundQuery history = isMember()
                                 ? intakeHistoryOfMember(Edit1->text().trimmed())
                                 : intakeHistoryOfWalkIn(Edit7->text().trimmed(), Edit9->text().trimmed());
  const bool any = dlg.load(history.sql, history.values);
  if (!any) {
    say(QStringLiteral("该客户没有收件记录！"));
    return;
  }
  app_.dialogs().exec(dlg);
  // The kind test reads the grid's current row and runs before the Confirmed test, so a mismatch
  // is said even when the dialog was left without confirming.
  const bool copiedCount =
      dlg.DBGridEh1->value(QStringLiteral("会员类型")).toString().trimmed() == kCountCardType;
  if (!copiedCount && isCountCard()) {
    say(QStringLiteral("要复制的记录不是计次收件！无法复制。"));
    return;
  }
  if (copiedCount && !isCountCard()) {
    say(QStringLiteral("要复制的记录不是储值收件！无法复制。"));
    return;
  }
  if (!dlg.Confirmed) return;
  auto v = [&dlg](const char* f) { return dlg.DBGridEh1->value(QString::fromUtf8(f)).toString().trimmed(); };
  const QSignalBlocker block(Edit10);
  Edit10->setText(v("服装类型"));
  // The copied line keeps its own staff even when they have left the lists since: the pick
  // boxes follow where they can, but the line never takes whoever happens to be selected.
  const StaffNames staff{v("业务员"), v("技师"), v("助理")};
  ComboBox3->setCurrentText(staff.salesperson);
  ComboBox1->setCurrentText(staff.technician);
  ComboBox4->setCurrentText(staff.assistant);
  ComboBox5->setEditText(v("备注"));
  // A count line copies its uses, and a money line copies its price before discount, so the
  // current discount box prices the copy again. The category, colour, brand, accessory and tag
  // boxes are not set by the copy.
  const QVariant price =
      dlg.DBGridEh1->value(copiedCount ? QStringLiteral("次数") : QStringLiteral("折前价格"));
  Edit12->setText(figureOrEmpty(price));
  addLineFromInputs(&staff);
}

void Tshouyi::BitBtn2Click() {
  // A null staff means the line takes the three staff pick boxes as they stand.
  addLineFromInputs(nullptr);
}

void Tshouyi::addLineFromInputs(const StaffNames* staff) {
  const Settings s = app_.settings();
  const PriceMode mode = priceModeFrom(s.read(keys::PriceMode));
  // The discount is captured after an empty box has become "10". in.discount keeps this captured
  // value, and every outcome below writes it back into the box, including when the item takes no
  // discount.
  if (ComboBox2->currentText().trimmed().isEmpty()) ComboBox2->setEditText(QStringLiteral("10"));
  const QString discount = ComboBox2->currentText();

  LineInput in;
  in.category = Edit16->text();
  in.item = Edit10->text();
  in.colour = Edit11->text();
  in.brand = Edit15->text();
  in.price = Edit12->text();
  in.discount = discount;
  in.remark = ComboBox5->currentText();
  in.accessory = Edit21->text();
  in.tag = Edit14->text();
  in.salesperson = staff ? staff->salesperson : ComboBox3->currentText();
  in.photo = Edit27->text();
  in.technician = staff ? staff->technician : ComboBox1->currentText();
  in.assistant = staff ? staff->assistant : ComboBox4->currentText();
  in.quantity = AdvSpinEdit1->value();

  // An empty item name is looked up as "无". A name not in the price list passes null rates to
  // addLine.
  const QString itemName = in.item.trimmed().isEmpty() ? QStringLiteral("无") : in.item.trimmed();
  const auto found = rows(app_.db(), priceItem(itemName));
  std::optional<ItemRates> rates;
  if (!found.empty()) {
    rates = itemRates(found.front());
    if (!rates->takesDiscount) ComboBox2->setEditText(QStringLiteral("10"));
  }
  const QString type = memberType();
  const auto outcome =
      addLine(lines_, in, rates ? &*rates : nullptr, mode, isCountCard(),
              [this, type](const QString& amount) { return PointsForAmount(app_.db(), amount, type); });
  switch (outcome.kind) {
    case AddOutcome::NoPrice:
      ComboBox2->setEditText(discount);
      Edit12->setFocus();
      say(QStringLiteral("请您填写折前价格/次数！"));
      return;
    case AddOutcome::BadNumber:
    case AddOutcome::BadDiscount:
    case AddOutcome::TooLarge:
      ComboBox2->setEditText(discount);
      (outcome.field == QStringLiteral("折扣") ? static_cast<QWidget*>(ComboBox2) : Edit12)->setFocus();
      say(outcome.kind == AddOutcome::BadDiscount ? kDiscountRangeText
          : outcome.kind == AddOutcome::TooLarge ? QStringLiteral("总价超出范围，请检查折前价格/次数和数量！")
                                                 : QStringLiteral("请输入正确的%1！").arg(outcome.field));
      return;
    case AddOutcome::Added: {
      // Abandoned reservations are freed before the new line's tag is reserved, so a tag just
      // moved to this line is kept: it is already among orderTags.
      freeAbandonedTags();
      const QString tag = lines_[outcome.line][LineCol::Tag];
      if (!tag.isEmpty()) reserveTag(app_.db(), tag);
      showLine(outcome.line);
      updateTotals(true);
      break;
    }
    case AddOutcome::Full:
      // Every line of the order is in use: said, and what was typed stays in the boxes.
      ComboBox2->setEditText(discount);
      fromQuickNumber_ = false;
      say(QStringLiteral("营业单已满%1行，不能再添加！请先保存本单。").arg(kLineRows));
      return;
  }
  // After a line is added, the inputs are emptied but the discount is kept for the next line.
  emptyLineInputs();
  ComboBox2->setEditText(discount);
  AdvSpinEdit1->setValue(1);
  if (fromQuickNumber_) {
    fromQuickNumber_ = false;
    Edit25->setFocus();
  } else {
    Edit10->setFocus();
  }
}

void Tshouyi::freeAbandonedTags() {
  // Only tags that are not on any line of the order and are still only reserved get freed. A
  // database error keeps the list, and the next added line tries again.
  if (abandonedTags_.isEmpty()) return;
  try {
    freeAbandonedReservations(app_.db(), abandonedTags_, orderTags(lines_));
    abandonedTags_.clear();
  } catch (const DbError&) {
    // Still held: tried again with the next line, and the next save frees every reservation.
  }
}

// ---- grid ------------------------------------------------------------------------------------------

void Tshouyi::showLine(int i) {
  const int row = i + StringGrid::kFixedRows;
  for (int c = 1; c < kLineColumns; ++c)
    AdvStringGrid1->setCells(c, row, lines_[i].cells[static_cast<size_t>(c)]);
}

void Tshouyi::showLines() {
  // Row positions follow the line index. Free lines are skipped unless they still hold a tag, so
  // their rows are left blank after clearLines.
  AdvStringGrid1->clearLines();
  for (int i = 0; i < lines_.size(); ++i)
    if (!lines_[i].isFree() || !lines_[i][LineCol::Tag].isEmpty()) showLine(i);
  updateTotals(true);
}

void Tshouyi::updateTotals(bool withPoints) {
  Edit4->setText(orderTotalText(lines_));
  // The balance is worked out only when both the balance and the total hold text. Edit30 changes
  // only when withPoints is set and the order has points, so otherwise it keeps its old text.
  if (!Edit3->text().trimmed().isEmpty() && !Edit4->text().trimmed().isEmpty())
    Edit26->setText(balanceAfter(Edit3->text(), Edit4->text()));
  if (withPoints)
    if (const auto points = orderPointsText(lines_)) Edit30->setText(*points);
}

void Tshouyi::cellEdited(int col, int row) {
  const int i = row - StringGrid::kFixedRows;
  // Edits on column 0, on fixed rows or outside the order are ignored.
  if (i < 0 || i >= lines_.size() || col <= 0 || col >= kLineColumns) return;
  OrderLine& line = lines_[i];
  line.cells[static_cast<size_t>(col)] = AdvStringGrid1->cells(col, row);
  // Only grid columns 5 to 8 re-price the line. The cast needs LineCol's values 5 to 8 to be those
  // number columns.
  if (col >= 5 && col <= 8) {
    const PriceMode mode = priceModeFrom(app_.settings().read(keys::PriceMode));
    const QString type = memberType();
    recalcAfterEdit(line, static_cast<LineCol>(col), mode, isCountCard(),
                    [this, type](const QString& amount) { return PointsForAmount(app_.db(), amount, type); });
    showLine(i);
  }
  // 合计, 卡内余额 and 合计积分 follow each keystroke: at "保存" they show what is booked.
  updateTotals(true);
}

void Tshouyi::cellSelected() {
  updateTotals(true);
}

void Tshouyi::deleteLine() {
  // Nothing changes unless the deletion is confirmed.
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要删除选中的一行？"), QStringLiteral("提示"),
                               Icon::Question))
    return;
  const int row = AdvStringGrid1->row();
  const int i = row - StringGrid::kFixedRows;
  if (i < 0 || i >= lines_.size()) return;
  const QString tag = lines_[i][LineCol::Tag].trimmed();
  // The tag is freed in the database before the line goes. If freeTag throws, the line and its row
  // stay.
  if (!tag.isEmpty()) freeTag(app_.db(), tag);
  lines_.remove(i);
  // The line is removed from both lines_ and the grid, so each later line keeps its row = index +
  // kFixedRows.
  AdvStringGrid1->removeLine(row);
  // The deleted line's points leave 合计积分 at once, as they leave what the save credits.
  updateTotals(true);
  // updateTotals leaves Edit30 as it was when the order has no points, so it is emptied here.
  if (!orderPointsText(lines_)) Edit30->clear();
}

}  // namespace yl
