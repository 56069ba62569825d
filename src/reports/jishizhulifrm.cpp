/*
 * The technician and assistant dialog, built in code: one group per kind, each with a list, 新增, 删除
 * and a pop-up 删除. staffGroup creates a group and writes each new widget into the member pointer
 * passed to it. The constructor then connects the buttons and the menus' first items to the slots.
 * Both lists are read again on every program showing and on each 技师助理 change. Adding opens a
 * separate dialog, and deleting goes through deleteCurrent.
 */
#include "reports/jishizhulifrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "reports/staff.h"
#include "reports/xinjishifrm.h"

namespace yl {

namespace {

// One group: the list with its caption, 新增 and 删除, and the list's pop-up 删除.
QGroupBox* staffGroup(QWidget* parent, const QString& kind, const char* groupName, const char* gridName,
                      DataGrid** grid, const char* addName, QPushButton** add, const char* delName,
                      QPushButton** del, const char* menuName, const char* itemName, QMenu** menu) {
  // Every widget is parented to the box, and the box to the given parent, so they are destroyed
  // with the dialog. The out-pointers are how the caller receives them.
  auto* box = new QGroupBox(kind + QStringLiteral("档案管理"), parent);
  box->setObjectName(QString::fromLatin1(groupName));
  auto* layout = new QHBoxLayout(box);
  auto* left = new QVBoxLayout();
  left->addWidget(new QLabel(kind + QStringLiteral("列表"), box));
  *grid = new DataGrid(box);
  (*grid)->setObjectName(QString::fromLatin1(gridName));
  (*grid)->setColumns({
      // The first column's title is the kind itself. The two commission columns are loaded but
      // hidden.
      GridColumn(QStringLiteral("姓名"), kind, 120),
      GridColumn(QStringLiteral("储值消费提成百分比"), QStringLiteral("储值消费提成比例(%)"), 120).hidden(),
      GridColumn(QStringLiteral("计次消费提成百分比"), QStringLiteral("计次消费提成金额(元)"), 120).hidden(),
  });
  (*grid)->setRowSelect(true);
  (*grid)->setHint(QStringLiteral("单击列头可实现排序"));
  (*grid)->setMinimumSize(180, 240);
  left->addWidget(*grid);
  layout->addLayout(left);
  auto* buttons = new QVBoxLayout();
  *add = new QPushButton(QStringLiteral("新增"), box);
  (*add)->setObjectName(QString::fromLatin1(addName));
  *del = new QPushButton(QStringLiteral("删除"), box);
  (*del)->setObjectName(QString::fromLatin1(delName));
  buttons->addStretch();
  buttons->addWidget(*add);
  buttons->addWidget(*del);
  buttons->addStretch();
  layout->addLayout(buttons);
  *menu = new QMenu(box);
  (*menu)->setObjectName(QString::fromLatin1(menuName));
  (*menu)->addAction(QStringLiteral("删除"))->setObjectName(QString::fromLatin1(itemName));
  (*grid)->setPopupMenu(*menu);
  return box;
}

}  // namespace

Tjishizhuli::Tjishizhuli(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tjishizhuli"));
  setWindowTitle(caption());
  auto* layout = new QHBoxLayout(this);
  const QString tech = QString::fromUtf8(kTechnician);
  const QString assistant = QString::fromUtf8(kAssistant);
  // Both groups must exist before the connects below, which dereference the pointers that
  // staffGroup fills in.
  GroupBox1 = staffGroup(this, tech, "GroupBox1", "DBGridEh1", &DBGridEh1, "BitBtn1", &BitBtn1, "BitBtn2",
                         &BitBtn2, "PopupMenu1", "N1", &PopupMenu1);
  GroupBox2 = staffGroup(this, assistant, "GroupBox2", "DBGridEh2", &DBGridEh2, "BitBtn3", &BitBtn3,
                         "BitBtn4", &BitBtn4, "PopupMenu2", "N2", &PopupMenu2);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  connect(BitBtn1, &QPushButton::clicked, this, &Tjishizhuli::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tjishizhuli::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tjishizhuli::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &Tjishizhuli::BitBtn4Click);
  // The pop-up 删除 reaches the same slot as the group's 删除 button.
  connect(PopupMenu1->actions().first(), &QAction::triggered, this, &Tjishizhuli::BitBtn2Click);
  connect(PopupMenu2->actions().first(), &QAction::triggered, this, &Tjishizhuli::BitBtn4Click);
  // The add dialogs stay open for the next name; the lists follow each addition.
  app_.onChanged(this, {QStringLiteral("技师助理")}, [this] { reload(); });
}

void Tjishizhuli::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shownByProgram(this, e)) reload();
}

void Tjishizhuli::reload() {
  // staffList is called once per kind, so each list shows only its own kind.
  const BoundQuery technicians = staffList(QString::fromUtf8(kTechnician));
  const BoundQuery assistants = staffList(QString::fromUtf8(kAssistant));
  DBGridEh1->load(app_.db(), technicians.sql, technicians.values);
  DBGridEh2->load(app_.db(), assistants.sql, assistants.values);
}

void Tjishizhuli::BitBtn1Click() {
  // The add dialog is modal. The list follows each addition through the 技师助理 registration rather
  // than a reload here.
  app_.dialogs().exec(app_.form<Txinjishi>());
}
void Tjishizhuli::BitBtn3Click() {
  app_.dialogs().exec(app_.form<Txinzhuli>());
}
void Tjishizhuli::BitBtn2Click() {
  deleteCurrent(DBGridEh1, QString::fromUtf8(kTechnician));
}
void Tjishizhuli::BitBtn4Click() {
  deleteCurrent(DBGridEh2, QString::fromUtf8(kAssistant));
}

// The delete works on whichever grid and kind the caller passes, so one routine serves both
// groups.
void Tjishizhuli::deleteCurrent(DataGrid* grid, const QString& kind) {
  // The question comes even over an empty list; there the answer deletes nothing. The person
  // picked now is the one deleted, and only while the row still holds them.
  const ShownRow shown = grid->shownRow(QStringLiteral("rid"), staffShownFields());
  // The row was taken before this question, so changing the selection while the dialog is open
  // does not change what is deleted.
  if (!app_.dialogs().okCancel(this,
                               QStringLiteral("确实删除该") + kind + QStringLiteral("？该操作不可恢复！"),
                               QStringLiteral("删除询问")))
    return;
  if (!shown.key.isValid()) return;
  try {
    // deleteStaff gets the row as it was shown along with the kind, so it works only on the person
    // the row still held.
    deleteStaff(app_.db(), shown, kind);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // Nothing was written, so the connection announces nothing: the open lists are told here
    // to drop the row that is already gone.
    app_.notifyChanged({QStringLiteral("技师助理")});
    return;
  }
  // No reload here: the list follows the delete through the change registration set up in the
  // constructor.
  app_.dialogs().message(this, QStringLiteral("删除成功！"), QStringLiteral("提示"), Icon::Information);
}

}  // namespace yl
