/*
 * Holds the three member-type windows and the discount choices they share. Tleibie lists the types
 * ordered by rid and opens the other two. Txinleibie is made for each use with the list as its
 * parent, and it reloads that list itself after each save. Tkaleibiexiugai is the app's single
 * edit form: the list fills it with setType and reloads only when it is accepted. Both editors
 * trim their boxes, run checkTypeInput and write inside a Transaction that is committed only if
 * the write does not throw. The count-card type can be neither edited nor deleted from the list.
 */
#include "members/typeforms.h"

#include <QComboBox>
#include <QMenu>
#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/keys.h"
#include "shell/procedures.h"
#include "ui_kaleibiexiugaifrm.h"
#include "ui_leibiefrm.h"
#include "ui_xinleibiefrm.h"

namespace yl {

namespace {

// Database failures of these windows all appear as an error box titled 错误 with the driver's text.
void showDbError(App& app, QWidget* owner, const DbError& e) {
  app.dialogs().message(owner, e.text(), QStringLiteral("错误"), Icon::Error);
}

// Shows a refusal of the type checks and puts the focus where it belongs.
void showProblem(App& app, QWidget* owner, const TypeProblem& p, QLineEdit* name, QComboBox* discount,
                 QComboBox* goods) {
  app.dialogs().message(owner, p.message, QStringLiteral("提示"), Icon::Error);
  // Clearing happens before the focus moves, so a refused name is gone when the user lands in the
  // box.
  if (p.clearName) name->clear();
  switch (p.field) {
    case TypeField::Name:
      name->setFocus(Qt::OtherFocusReason);
      break;
    case TypeField::Discount:
      discount->setFocus(Qt::OtherFocusReason);
      break;
    case TypeField::GoodsDiscount:
      goods->setFocus(Qt::OtherFocusReason);
      break;
  }
}

}  // namespace

void fillDiscountChoices(QComboBox* box) {
  box->clear();
  // Stepping in whole tenths keeps each value exact before the division: 100 gives "10", 95 gives
  // "9.5" and 5 gives "0.5", which makes 20 entries in all.
  for (int tenths = 100; tenths >= 5; tenths -= 5) box->addItem(numText(tenths / 10.0));
  box->setCurrentIndex(0);
}

// ---- Tleibie ------------------------------------------------------------------------------

Tleibie::Tleibie(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Tleibie), app_(app) {
  ui->setupUi(this);
  // Each column is given as its field, its heading and its width in pixels.
  ui->DBGrid1->setColumns({
      GridColumn("会员类型", "会员类型", 195),
      GridColumn("折扣", "营业折扣", 90),
      GridColumn("商品折扣", "商品销售折扣", 90),
  });
  ui->DBGrid1->setRowSelect(true);
  ui->DBGrid1->setDialogs(&app.dialogs());
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* n1 = PopupMenu1->addAction(QStringLiteral("修改"));
  n1->setObjectName(QStringLiteral("N1"));
  QAction* n2 = PopupMenu1->addAction(QStringLiteral("删除"));
  n2->setObjectName(QStringLiteral("N2"));
  ui->DBGrid1->setPopupMenu(PopupMenu1);
  connect(n1, &QAction::triggered, this, &Tleibie::BitBtn2Click);
  connect(n2, &QAction::triggered, this, &Tleibie::BitBtn3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tleibie::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tleibie::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tleibie::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

Tleibie::~Tleibie() {
  delete ui;
}

void Tleibie::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only showings by the program refresh; a restore by the window system leaves the grid as it
  // was.
  if (e->spontaneous()) return;
  try {
    ensureCountCardType(app_);
  } catch (const DbError& err) {
    // A failure to ensure the count-card type is reported, but the list still loads below.
    showDbError(app_, this, err);
  }
  reload();
}

void Tleibie::reload() {
  // The old row is clamped afterwards: with row 5 picked and only 5 rows left it becomes 4, and
  // with no selection (-1) it becomes 0.
  const int row = ui->DBGrid1->currentRow();
  try {
    ui->DBGrid1->load(app_.db(), QStringLiteral("select * from \"会员类型\" order by rid"));
  } catch (const DbError& err) {
    showDbError(app_, this, err);
    return;
  }
  if (ui->DBGrid1->rowCount() > 0) ui->DBGrid1->setCurrentRow(qBound(0, row, ui->DBGrid1->rowCount() - 1));
}

void Tleibie::BitBtn1Click() {
  // The result of exec is not needed, because the new-type window reloads this list after each
  // save.
  Txinleibie dlg(app_, this);
  app_.dialogs().exec(dlg);
}

void Tleibie::BitBtn2Click() {
  // With no row selected both the menu item and the button do nothing.
  if (ui->DBGrid1->currentRow() < 0) return;
  const QString name = ui->DBGrid1->value(QStringLiteral("会员类型")).toString().trimmed();
  if (name == kCountCardType) {
    app_.dialogs().message(this, QStringLiteral("对不起！计次会员类型不可以修改。"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  // The shared edit form is refilled with this row each time, with the stored discounts rendered
  // through numText.
  auto& edit = app_.form<Tkaleibiexiugai>();
  edit.setType(name, numText(ui->DBGrid1->value(QStringLiteral("折扣")).toDouble()),
               numText(ui->DBGrid1->value(QStringLiteral("商品折扣")).toDouble()));
  // A cancelled edit leaves the list untouched.
  if (app_.dialogs().exec(edit) == QDialog::Accepted) reload();
}

void Tleibie::BitBtn3Click() {
  if (ui->DBGrid1->currentRow() < 0) return;
  const QString name = ui->DBGrid1->value(QStringLiteral("会员类型")).toString().trimmed();
  if (name == kCountCardType) {
    app_.dialogs().message(this, QStringLiteral("对不起！计次会员类型不可以删除。"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实删除当前会员类型？该操作不可恢复！"),
                               QStringLiteral("删除提示"), Icon::Question))
    return;
  try {
    // The type is deleted by rid, not by name.
    deleteMemberType(app_, ui->DBGrid1->value(QStringLiteral("rid")).toLongLong());
  } catch (const DbError& err) {
    showDbError(app_, this, err);
    // Reloading after a failure shows whatever the database now holds.
    reload();
    return;
  }
  reload();
  ShowInfoAutoClose(app_, this, QStringLiteral("删除当前会员类型成功！"));
}

// ---- Txinleibie ---------------------------------------------------------------------------

Txinleibie::Txinleibie(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Txinleibie), app_(app) {
  ui->setupUi(this);
  enterChain({ui->Edit1, ui->ComboBox1, ui->ComboBox2, ui->BitBtn1});
  // Picking a discount from a list jumps straight to save; typing a discount does not.
  connect(ui->ComboBox1, &QComboBox::activated, this,
          [this] { ui->BitBtn1->setFocus(Qt::OtherFocusReason); });
  connect(ui->ComboBox2, &QComboBox::activated, this,
          [this] { ui->BitBtn1->setFocus(Qt::OtherFocusReason); });
  // editingFinished fires on Enter or when the box loses focus, so a taken name is refused before
  // save is pressed.
  connect(ui->Edit1, &QLineEdit::editingFinished, this, &Txinleibie::Edit1Exit);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Txinleibie::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Txinleibie::~Txinleibie() {
  delete ui;
}

void Txinleibie::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;
  // Each program showing refills both lists, which resets them to "10".
  fillDiscountChoices(ui->ComboBox1);
  fillDiscountChoices(ui->ComboBox2);
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::Edit1Exit() {
  const QString name = ui->Edit1->text().trimmed();
  // An empty name is left for the check at save time.
  if (name.isEmpty()) return;
  try {
    if (!memberTypeExists(app_, name)) return;
  } catch (const DbError& err) {
    showDbError(app_, this, err);
    return;
  }
  app_.dialogs().message(this, QStringLiteral("该会员类型名称已经存在！请重新设定一个新的会员类型名称！"),
                         QStringLiteral("提示"), Icon::Error);
  ui->Edit1->clear();
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::clearForNext() {
  ui->Edit1->clear();
  ui->ComboBox1->setCurrentIndex(0);
  // The boxes take typed text, so the text is reset as well as the selected entry.
  ui->ComboBox1->setEditText(QStringLiteral("10"));
  ui->ComboBox2->setCurrentIndex(0);
  ui->ComboBox2->setEditText(QStringLiteral("10"));
  ui->Edit1->setFocus(Qt::OtherFocusReason);
}

void Txinleibie::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  ui->ComboBox1->setEditText(ui->ComboBox1->currentText().trimmed());
  ui->ComboBox2->setEditText(ui->ComboBox2->currentText().trimmed());
  TypeInput type;
  try {
    // With isNew true the check also requires a free name; when it passes it fills type and
    // returns no problem.
    if (const auto p = checkTypeInput(app_, ui->Edit1->text(), ui->ComboBox1->currentText(),
                                      ui->ComboBox2->currentText(), true, &type)) {
      showProblem(app_, this, *p, ui->Edit1, ui->ComboBox1, ui->ComboBox2);
      return;
    }
    Transaction tx(app_.db());
    addMemberType(app_, tx, type);
    tx.commit();
  } catch (const DbError& err) {
    showDbError(app_, this, err);
    return;
  }
  // The window stays open after a save so that several types can be added in a row.
  ++added;
  ShowInfoAutoClose(app_, this, QStringLiteral("新增会员类型成功！"));
  clearForNext();
  // Only a Tleibie parent is reloaded; under any other parent nothing is refreshed.
  if (auto* list = qobject_cast<Tleibie*>(parentWidget())) list->reload();
}

// ---- Tkaleibiexiugai ----------------------------------------------------------------------

Tkaleibiexiugai::Tkaleibiexiugai(App& app, QWidget* parent)
    : QDialog(parent), ui(new Ui::Tkaleibiexiugai), app_(app) {
  ui->setupUi(this);
  // The name identifies the type being changed, so only the discounts are editable.
  ui->Edit1->setReadOnly(true);
  enterChain({ui->Edit1, ui->ComboBox1, ui->ComboBox2, ui->BitBtn1});
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tkaleibiexiugai::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Tkaleibiexiugai::~Tkaleibiexiugai() {
  delete ui;
}

void Tkaleibiexiugai::setType(const QString& name, const QString& discount, const QString& goodsDiscount) {
  ui->Edit1->setText(name);
  fillDiscountChoices(ui->ComboBox1);
  fillDiscountChoices(ui->ComboBox2);
  // The lists are refilled first and then the stored text is set, so a stored value not in the
  // list, such as "8.8", still shows.
  ui->ComboBox1->setEditText(discount);
  ui->ComboBox2->setEditText(goodsDiscount);
}

void Tkaleibiexiugai::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;
  // Focus starts on the first discount because the name cannot change.
  ui->ComboBox1->setFocus(Qt::OtherFocusReason);
}

void Tkaleibiexiugai::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  ui->ComboBox1->setEditText(ui->ComboBox1->currentText().trimmed());
  ui->ComboBox2->setEditText(ui->ComboBox2->currentText().trimmed());
  TypeInput type;
  // isNew false: the name is not required to be free, since it is the type's own.
  if (const auto p = checkTypeInput(app_, ui->Edit1->text(), ui->ComboBox1->currentText(),
                                    ui->ComboBox2->currentText(), false, &type)) {
    showProblem(app_, this, *p, ui->Edit1, ui->ComboBox1, ui->ComboBox2);
    return;
  }
  try {
    Transaction tx(app_.db());
    changeMemberType(app_, tx, type);
    tx.commit();
  } catch (const DbError& err) {
    showDbError(app_, this, err);
    return;
  }
  app_.dialogs().message(
      this,
      QStringLiteral("修改会员类型成功！该类型的会员折扣全部修改完毕，如果有特殊会员折扣，请"
                     "打开会员档案管理找到会员后进行单独修改！"),
      QStringLiteral("提示"), Icon::Information);
  // Accepting is what makes the list reload.
  accept();
}

void openMemberTypes(App& app, QWidget* owner) {
  // The list lives on the stack for one use, and its children go with it.
  Tleibie list(app, owner);
  app.dialogs().exec(list);
}

}  // namespace yl
