/*
 * Builds and reads the form of one price-list item. build() lays out the name (an editable combo
 * or a line edit, chosen by `nameCombo`), initials, quick number, price, the discount choice,
 * count-card use and count, the box of four commissions, two hidden group fields and the save and
 * exit buttons, then wires the Enter order and the initials. trimAll(), applyDefaults() and
 * values() all read widgets build() creates, so build() has to run first. values() turns the texts
 * into a PriceItemValues or refuses at the first bad number.
 */
#include "stock/itemfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "core/pinyin.h"
#include "platform/app.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/moneyfield.h"
#include "platform/radiogroup.h"

namespace yl {

namespace {

QLabel* label(QWidget* parent, const QString& text) {
  return new QLabel(text, parent);
}

}  // namespace

void ItemFields::build(QDialog* w, const QString& nameLabel, bool nameCombo, const QString& saveCaption) {
  auto* outer = new QVBoxLayout(w);
  auto* grid = new QGridLayout();
  outer->addLayout(grid);
  int row = 0;
  grid->addWidget(label(w, nameLabel), row, 0);
  // Exactly one of ComboBox1 and Edit1 is made; the other stays null, and name(), setName() and
  // nameWidget() choose by whether ComboBox1 is set.
  if (nameCombo) {
    ComboBox1 = new QComboBox(w);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // NoInsert keeps a typed name out of the drop-down list; it is still read through
    // currentText().
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(200);
    grid->addWidget(ComboBox1, row, 1, 1, 2);
  } else {
    Edit1 = namedEdit(w, "Edit1");
    Edit1->setMinimumWidth(200);
    grid->addWidget(Edit1, row, 1, 1, 2);
  }
  ++row;
  grid->addWidget(label(w, QStringLiteral("拼音简码")), row, 0);
  Edit2 = namedEdit(w, "Edit2");
  grid->addWidget(Edit2, row, 1, 1, 2);
  ++row;
  grid->addWidget(label(w, QStringLiteral("快捷编号")), row, 0);
  Edit3 = namedEdit(w, "Edit3");
  grid->addWidget(Edit3, row, 1, 1, 2);
  ++row;
  auto* priceLabel = label(w, QStringLiteral("价格"));
  grid->addWidget(priceLabel, row, 0);
  Edit4 = namedEdit(w, "Edit4");
  grid->addWidget(Edit4, row, 1);
  grid->addWidget(label(w, QStringLiteral("元")), row, 2);
  ++row;
  RadioGroup1 = new RadioGroup(w);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("是否享受会员折扣"));
  RadioGroup1->setColumns(2);
  RadioGroup1->setItems({QStringLiteral("享受折扣"), QStringLiteral("不享受折扣")});
  grid->addWidget(RadioGroup1, row, 0, 1, 3);
  ++row;
  CheckBox1 = new QCheckBox(QStringLiteral("支持计次消费"), w);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  grid->addWidget(CheckBox1, row, 0, 1, 3);
  ++row;
  grid->addWidget(label(w, QStringLiteral("折算次数")), row, 0);
  Edit5 = namedEdit(w, "Edit5");
  grid->addWidget(Edit5, row, 1);
  grid->addWidget(label(w, QStringLiteral("次")), row, 2);

  // The commission box sits below the grid in the outer layout, not inside the grid.
  GroupBox1 = new QGroupBox(QStringLiteral("提成比例设置"), w);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* cg = new QGridLayout(GroupBox1);
  // Each entry holds the address of its member pointer, so the loop below creates Edit6 to Edit9
  // and stores them in those members.
  const struct {
    QLineEdit** edit;
    const char* name;
    const char* caption;
    const char* unit;
  } commissions[] = {
      {&Edit6, "Edit6", "储值消费技师提成", "元"},
      {&Edit7, "Edit7", "储值消费助理提成", "元"},
      {&Edit8, "Edit8", "计次消费技师提成", "元/次"},
      {&Edit9, "Edit9", "计次消费助理提成", "元/次"},
  };
  int r = 0;
  // One row per commission: caption, field, unit, in rows 0 to 3 of the box's own grid.
  for (const auto& c : commissions) {
    cg->addWidget(label(GroupBox1, QString::fromUtf8(c.caption)), r, 0);
    *c.edit = namedEdit(GroupBox1, c.name);
    cg->addWidget(*c.edit, r, 1);
    cg->addWidget(label(GroupBox1, QString::fromUtf8(c.unit)), r, 2);
    ++r;
  }
  outer->addWidget(GroupBox1);

  // The group is not edited here: it is kept (edit) or left empty (new item).
  Edit10 = namedEdit(w, "Edit10");
  Edit11 = namedEdit(w, "Edit11");
  // Hidden but created, so trimAll(), values() and the group initials link read and write them
  // like any other field.
  Edit10->hide();
  Edit11->hide();

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  BitBtn1 = new QPushButton(saveCaption, w);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出"), w);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  outer->addLayout(buttons);

  // The key filter limits typing in the price, count and commission fields; pasted text is only
  // caught in values().
  for (QLineEdit* e : {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9}) DecimalKeyFilter::install(e);
  // The initials field Edit2 is left out of the chain, since it is filled from the name.
  enterChain({nameWidget(), Edit3, Edit4});
  enterMovesTo(Edit4, RadioGroup1);
  // Clicking either discount choice moves the focus on to the count field.
  for (int i = 0; i < 2; ++i)
    QObject::connect(RadioGroup1->button(i), &QAbstractButton::clicked, Edit5, [this] { Edit5->setFocus(); });
  enterChain({Edit5, Edit6, Edit7, Edit8, Edit9, BitBtn1});

  // The initials follow every change of the name and of the group.
  if (ComboBox1)
    QObject::connect(ComboBox1, &QComboBox::currentTextChanged, Edit2,
                     [this](const QString& t) { Edit2->setText(PinyinInitials(t)); });
  else
    QObject::connect(Edit1, &QLineEdit::textChanged, Edit2,
                     [this](const QString& t) { Edit2->setText(PinyinInitials(t)); });
  QObject::connect(Edit10, &QLineEdit::textChanged, Edit11,
                   [this](const QString& t) { Edit11->setText(PinyinInitials(t)); });
  // Only 退出 is connected here, to reject(); the save button is left for the window that owns these
  // fields.
  QObject::connect(BitBtn2, &QPushButton::clicked, w, &QDialog::reject);
}

QString ItemFields::name() const {
  return ComboBox1 ? ComboBox1->currentText() : Edit1->text();
}

void ItemFields::setName(const QString& text) {
  if (ComboBox1)
    ComboBox1->setCurrentText(text);
  else
    Edit1->setText(text);
}

QWidget* ItemFields::nameWidget() const {
  return ComboBox1 ? static_cast<QWidget*>(ComboBox1) : static_cast<QWidget*>(Edit1);
}

void ItemFields::trimAll() {
  // Goes through setName(), so the combo or the line edit, whichever was built, gets the trimmed
  // name.
  setName(name().trimmed());
  for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11})
    e->setText(e->text().trimmed());
}

void ItemFields::applyDefaults() {
  // Only empty fields get defaults; the price Edit4 gets none, and a field holding spaces counts
  // as non-empty unless trimAll() ran first.
  if (Edit5->text().isEmpty()) Edit5->setText(QStringLiteral("1"));
  for (QLineEdit* e : {Edit6, Edit7, Edit8, Edit9})
    if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
}

std::optional<PriceItemValues> ItemFields::values(App& app, QWidget* owner) const {
  PriceItemValues v;
  v.name = name();
  v.initials = Edit2->text();
  v.quickNumber = Edit3->text();
  v.group = Edit10->text();
  v.groupInitials = Edit11->text();
  // Only index 1, "不享受折扣", turns the discount off; any other index counts as 享受折扣.
  v.discount = RadioGroup1->itemIndex() != 1;
  v.countCard = CheckBox1->isChecked();
  // A pasted text passes the key filter; it is refused here, before anything is written.
  // The price and the commissions are money, read to the fen (the box then shows the figure);
  // 折算次数 counts uses.
  const struct {
    QLineEdit* edit;
    double* out;
    const char* caption;
    bool money;
  } numbers[] = {
      {Edit4, &v.price, "价格", true},
      {Edit5, &v.count, "折算次数", false},
      {Edit6, &v.storedTech, "储值消费技师提成", true},
      {Edit7, &v.storedAssistant, "储值消费助理提成", true},
      {Edit8, &v.countTech, "计次消费技师提成", true},
      {Edit9, &v.countAssistant, "计次消费助理提成", true},
  };
  for (const auto& n : numbers) {
    // The boxes take no minus sign; a pasted "-30" is refused like any text that is no price.
    const auto parsed = n.money ? readMoney(n.edit) : parseNumber(n.edit->text());
    // Negative numbers are refused along with text that is no number, for the count as well as the
    // money fields.
    if (!parsed || *parsed < 0) {
      app.dialogs().message(owner,
                            QString::fromUtf8(n.caption) + QStringLiteral("必须是数字，比如1、23或34.8！"),
                            QStringLiteral("提示"), Icon::Error);
      n.edit->setFocus();
      // The first bad field ends the check; later fields are not looked at and nothing is
      // returned.
      return std::nullopt;
    }
    *n.out = *parsed;
  }
  // The name, initials, quick number and group texts are passed on unchecked.
  return v;
}

}  // namespace yl
