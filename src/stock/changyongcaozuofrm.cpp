/*
 * Builds the common-items dialog in code: ten group boxes, each with name, price, count-card tick
 * and count fields, placed five to a column, plus a hidden radio group and hidden goods-name
 * fields. Each show the program asks for reloads every slot from the settings through
 * commonItemForSettings. Saving requires every price, trims every line edit, fills empty counts
 * with 1, and refuses any price or count that does not parse as a non-negative number. It then
 * writes four keys per slot in one call. A refused key goes to refuseSetting; any other settings
 * error shows a failure message.
 */
#include "stock/changyongcaozuofrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "stock/commonitems.h"

namespace yl {

namespace {

// Only creates the edit and sets its object name; each call site picks the number offset for its
// kind of field.
QLineEdit* edit(QWidget* parent, int number) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QStringLiteral("Edit%1").arg(number));
  return e;
}

}  // namespace

Tchangyongcaozuo::Tchangyongcaozuo(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tchangyongcaozuo"));
  setWindowTitle(caption());
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout();
  outer->addLayout(columns);
  QVBoxLayout* column[2] = {new QVBoxLayout(), new QVBoxLayout()};
  columns->addLayout(column[0]);
  columns->addLayout(column[1]);
  for (int i = 0; i < kCommonItemCount; ++i) {
    const int n = i + 1;
    auto* box = new QGroupBox(QString::number(n), this);
    box->setObjectName(QStringLiteral("GroupBox%1").arg(n));
    auto* g = new QGridLayout(box);
    g->addWidget(new QLabel(QStringLiteral("常用服务项目"), box), 0, 0);
    names[i] = edit(box, n);
    g->addWidget(names[i], 0, 1, 1, 2);
    // The red asterisk marks the one field that saving requires in every slot.
    auto* priceLabel = new QLabel(QStringLiteral("常用价格<span style='color:red'>*</span>"), box);
    g->addWidget(priceLabel, 1, 0);
    prices[i] = edit(box, 10 + n);
    g->addWidget(prices[i], 1, 1);
    g->addWidget(new QLabel(QStringLiteral("元"), box), 1, 2);
    countCards[i] = new QCheckBox(QStringLiteral("支持计次消费"), box);
    countCards[i]->setObjectName(QStringLiteral("CheckBox%1").arg(n));
    g->addWidget(countCards[i], 2, 0);
    auto* countRow = new QHBoxLayout();
    countRow->addWidget(new QLabel(QStringLiteral("折算次数"), box));
    counts[i] = edit(box, 20 + n);
    countRow->addWidget(counts[i]);
    g->addLayout(countRow, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("次"), box), 2, 2);
    goodsNames[i] = edit(box, 30 + n);
    // It is filled on show but never placed in the grid, and saving writes no key from it.
    goodsNames[i]->hide();
    boxes[i] = box;
    // Indexes 0–4 (slots 1–5) go to the left column and 5–9 to the right.
    column[i < 5 ? 0 : 1]->addWidget(box);
    // This filters typed keys only; pasted text still reaches the number check in the save
    // handler.
    DecimalKeyFilter::install(prices[i]);
    DecimalKeyFilter::install(counts[i]);
  }
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("常用快捷操作默认为"));
  RadioGroup1->setItems({QStringLiteral("正常取件"), QStringLiteral("即时取件")});
  // The hidden group still gets its index set on every show.
  RadioGroup1->hide();
  addButtonRow(outer, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});

  // Enter walks from name to price to count within a slot and skips the tick box. The count then
  // leads to the next slot's name, and the tenth slot's count leads to 保存.
  for (int i = 0; i < kCommonItemCount; ++i) {
    QWidget* next =
        i + 1 < kCommonItemCount ? static_cast<QWidget*>(names[i + 1]) : static_cast<QWidget*>(BitBtn1);
    enterChain({names[i], prices[i], counts[i], next});
  }
  connect(BitBtn1, &QPushButton::clicked, this, &Tchangyongcaozuo::BitBtn1Click);
  // 退出 rejects the dialog without writing anything.
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tchangyongcaozuo::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  const Settings s = app_.settings();
  for (int i = 0; i < kCommonItemCount; ++i) {
    const int n = i + 1;
    const CommonServiceItem item = commonItemForSettings(s, n);
    names[i]->setText(item.name);
    prices[i]->setText(item.price);
    countCards[i]->setChecked(item.countCard);
    counts[i]->setText(item.count);
    goodsNames[i]->setText(s.read(keys::CommonGoodsName.at(n)));
  }
  // Only the exact text 即时 selects the second item. Anything else, including a missing key,
  // selects 正常取件.
  RadioGroup1->setItemIndex(s.read(keys::NormalInstant) == QStringLiteral("即时") ? 1 : 0);
  names[0]->setFocus();
}

void Tchangyongcaozuo::BitBtn1Click() {
  Dialogs& d = app_.dialogs();
  // Blank-only prices count as empty. The check runs before the trimming below, so nothing has
  // been changed when it refuses.
  for (QLineEdit* price : prices)
    if (price->text().trimmed().isEmpty()) {
      d.message(this, QStringLiteral("请把价格信息填写完整！其他信息可以不写！"), QStringLiteral("提示"),
                Icon::Error);
      prices[0]->setFocus();  // slot 1's price, whichever slot was empty
      return;
    }
  // Every line edit of the dialog is trimmed, including the hidden goods names, so no value is
  // written with surrounding blanks.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->setText(e->text().trimmed());
  // An empty count becomes 1 before it is validated. For example, a price of 30 with the count
  // left blank saves a count of 1.
  for (QLineEdit* count : counts)
    if (count->text().isEmpty()) count->setText(QStringLiteral("1"));
  // A price or count the intake could not read is refused before anything is written.
  for (int i = 0; i < kCommonItemCount; ++i) {
    // Slots are checked in order and the price before the count, so focus goes to the first bad
    // field counted from slot 1.
    for (auto [field, caption] : {std::pair{prices[i], "常用价格"}, std::pair{counts[i], "折算次数"}}) {
      // The boxes take no minus sign; a pasted "-5" is refused like any text that is no number.
      const auto n = parseNumber(field->text());
      // Both text that does not parse and a negative value fall through to the message; 0 passes.
      if (n && *n >= 0) continue;
      d.message(this,
                QStringLiteral("第%1项的").arg(i + 1) + QString::fromUtf8(caption) +
                    QStringLiteral("必须是数字，比如1、23或34.8！"),
                QStringLiteral("提示"), Icon::Error);
      field->setFocus();
      return;
    }
  }
  // There are four keys per slot (name, price, tick as 是/否, count). The goods names and the radio
  // choice are not written.
  std::vector<std::pair<keys::Key, QString>> values;
  for (int i = 0; i < kCommonItemCount; ++i) {
    const int n = i + 1;
    values.emplace_back(keys::CommonItemName.at(n), names[i]->text());
    values.emplace_back(keys::CommonItemPrice.at(n), prices[i]->text());
    values.emplace_back(keys::CommonItemCounted.at(n),
                        countCards[i]->isChecked() ? QStringLiteral("是") : QStringLiteral("否"));
    values.emplace_back(keys::CommonItemUses.at(n), counts[i]->text());
  }
  try {
    app_.settings().write(values);  // all forty keys in one replacement of the file
  } catch (const SettingsRefused& refused) {
    std::vector<std::pair<keys::Key, QWidget*>> fields;
    for (int i = 0; i < kCommonItemCount; ++i) fields.emplace_back(keys::CommonItemName.at(i + 1), names[i]);
    refuseSetting(d, this, refused, fields);
    return;
  } catch (const SettingsError&) {
    d.message(this, QStringLiteral("保存失败！"), QStringLiteral("提示"), Icon::Error);
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("常用快捷操作项目保存成功！"));
  accept();
}

// The dialog lives on the stack for one call, runs modally through the app's dialogs and is
// destroyed on return.
void openCommonItems(App& app) {
  Tchangyongcaozuo dlg(app);
  app.dialogs().exec(dlg);
}

}  // namespace yl
