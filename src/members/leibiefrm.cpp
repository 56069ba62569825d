/*
 * Lists the member types in a grid and edits them. 新增 opens a fresh Txinleibie, 修改 fills the kept
 * Tkaleibiexiugai with the current row and shows it, and 删除 deletes the picked type after
 * confirmation. The grid reloads through app_.onChanged whenever 会员类型 is reported changed, not
 * after each button. The count-card type kCountCardType can be neither edited nor deleted.
 */
#include "members/leibiefrm.h"

#include <QMenu>
#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/kaleibiexiugaifrm.h"
#include "members/membertypes.h"
#include "members/typewindows.h"
#include "members/xinleibiefrm.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_leibiefrm.h"

namespace yl {

Tleibie::Tleibie(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Tleibie), app_(app) {
  ui->setupUi(this);
  // Each column pairs a field name with a header and a width; 折扣 and 商品折扣 are the field names the
  // buttons read back.
  ui->DBGrid1->setColumns({
      GridColumn("会员类型", "会员类型", 195),
      GridColumn("折扣", "营业折扣", 90),
      GridColumn("商品折扣", "商品销售折扣", 90),
  });
  ui->DBGrid1->setRowSelect(true);
  ui->DBGrid1->setDialogs(&app.dialogs());
  PopupMenu1 = namedMenu(this, "PopupMenu1");
  QAction* n1 = namedAction(PopupMenu1, "N1", "修改");
  QAction* n2 = namedAction(PopupMenu1, "N2", "删除");
  ui->DBGrid1->setPopupMenu(PopupMenu1);
  // The popup's 修改 and 删除 run the same slots as the buttons.
  connect(n1, &QAction::triggered, this, &Tleibie::BitBtn2Click);
  connect(n2, &QAction::triggered, this, &Tleibie::BitBtn3Click);
  app_.onChanged(this, {QStringLiteral("会员类型")}, [this] { reload(); });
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
  if (!shownByProgram(this, e)) return;
  try {
    // A failure here is shown but does not stop the list from loading.
    ensureCountCardType(app_);
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
  }
  reload();
}

void Tleibie::reload() {
  // The current row is kept across the reload and clamped to the new count; for example, row 5 of
  // a list that shrank to 3 rows becomes row 2. An empty list sets no row.
  const int row = ui->DBGrid1->currentRow();
  try {
    ui->DBGrid1->load(app_.db(), memberTypeList().sql);
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  if (ui->DBGrid1->rowCount() > 0) ui->DBGrid1->setCurrentRow(qBound(0, row, ui->DBGrid1->rowCount() - 1));
}

void Tleibie::BitBtn1Click() {
  Txinleibie dlg(app_, this);
  app_.dialogs().exec(dlg);
}

void Tleibie::BitBtn2Click() {
  // With no row selected, nothing happens.
  if (ui->DBGrid1->currentRow() < 0) return;
  const QString name = ui->DBGrid1->value(QStringLiteral("会员类型")).toString().trimmed();
  // The name is trimmed before the comparison, so padding in the stored value does not hide the
  // count-card type.
  if (name == kCountCardType) {
    app_.dialogs().message(this, QStringLiteral("对不起！计次会员类型不可以修改。"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  // setType refills the kept edit window each time, so the previous type's values never remain on
  // it.
  auto& edit = app_.form<Tkaleibiexiugai>();
  edit.setType(name, numText(ui->DBGrid1->value(QStringLiteral("折扣")).toDouble()),
               numText(ui->DBGrid1->value(QStringLiteral("商品折扣")).toDouble()));
  app_.dialogs().exec(edit);
}

void Tleibie::BitBtn3Click() {
  if (ui->DBGrid1->currentRow() < 0) return;
  const QString name = ui->DBGrid1->value(QStringLiteral("会员类型")).toString().trimmed();
  // The type picked now is the one deleted, and only while its row still holds it.
  const ShownRow shown = ui->DBGrid1->shownRow(QStringLiteral("rid"), {QStringLiteral("会员类型")});
  if (name == kCountCardType) {
    app_.dialogs().message(this, QStringLiteral("对不起！计次会员类型不可以删除。"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实删除当前会员类型？该操作不可恢复！"),
                               QStringLiteral("删除提示"), Icon::Question))
    return;
  try {
    // deleteMemberType gets the ShownRow taken before the confirmation box, not just the name.
    deleteMemberType(app_, shown);
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    // A failure reloads the grid so it matches the database again; success calls no reload here
    // and relies on the 会员类型 change notice.
    reload();
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("删除当前会员类型成功！"));
}

void openMemberTypes(App& app, QWidget* owner) {
  // A stack object: each call builds, shows and destroys a new list.
  Tleibie list(app, owner);
  app.dialogs().exec(list);
}

}  // namespace yl
