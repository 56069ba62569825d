/*
 * Builds the add-staff dialog shared by Txinjishi and Txinzhuli; each subclass only fixes kind_
 * and its object name. On 保存, the inputs are trimmed, and an empty name or one already used by
 * either kind is refused. The hidden commission fields become 0 when blank and are parsed, then
 * the row is inserted. After that the dialog resets for the next name. Database errors inside the
 * save are shown to the operator, either by the inner catch or by runShowingDbErrors.
 */
#include "reports/xinjishifrm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "reports/staff.h"

namespace yl {

// other_ is derived from kind: any kind other than kTechnician maps to kTechnician. For example,
// 助理 gives 技师.
StaffAddDialog::StaffAddDialog(App& app, const QString& kind, QWidget* parent)
    : QDialog(parent),
      app_(app),
      kind_(kind),
      other_(kind == QString::fromUtf8(kTechnician) ? QString::fromUtf8(kAssistant)
                                                    : QString::fromUtf8(kTechnician)) {
  setWindowTitle(QStringLiteral("新增") + kind);
  auto* outer = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("助理信息"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(GroupBox1);
  auto* nameLabel = new QLabel(kind + QStringLiteral("姓名"), GroupBox1);
  nameLabel->setObjectName(QStringLiteral("Label1"));
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMinimumWidth(180);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  // The commission inputs are kept hidden: the price list's amounts are what count.
  const struct {
    QLineEdit** edit;
    const char* name;
    const char* caption;
    const char* unit;
  } hidden[] = {{&Edit2, "Edit2", "储值消费提成百分比", "%"}, {&Edit3, "Edit3", "计次消费   次提成", "元"}};
  int row = 1;
  for (const auto& h : hidden) {
    auto* l = new QLabel(QString::fromUtf8(h.caption), GroupBox1);
    *h.edit = new QLineEdit(GroupBox1);
    (*h.edit)->setObjectName(QString::fromLatin1(h.name));
    auto* unit = new QLabel(QString::fromUtf8(h.unit), GroupBox1);
    grid->addWidget(l, row, 0);
    grid->addWidget(*h.edit, row, 1);
    grid->addWidget(unit, row, 2);
    for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(*h.edit), static_cast<QWidget*>(unit)})
      w->hide();
    ++row;
  }
  auto* one = new QLabel(QStringLiteral("1"), GroupBox1);
  one->hide();
  outer->addWidget(GroupBox1);
  addButtonRow(outer, this,
               {{BitBtn1, "BitBtn1", QStringLiteral("保存")}, {BitBtn2, "BitBtn2", QStringLiteral("退出")}});
  // Pressing Enter in the name field acts as 保存.
  enterPresses(Edit1, BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, &StaffAddDialog::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void StaffAddDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shownByProgram(this, e)) reset();
}

void StaffAddDialog::reset() {
  Edit1->clear();
  Edit2->clear();
  Edit3->clear();
  Edit1->setFocus();
}

void StaffAddDialog::BitBtn1Click() {
  runShowingDbErrors(app_.dialogs(), this, [&] {
    Dialogs& d = app_.dialogs();
    // clear is true only for a duplicate name, so the operator retypes from empty; focus always
    // returns to the name field.
    auto refuse = [&](const QString& text, bool clear) {
      d.message(this, text, QStringLiteral("提示"), Icon::Error);
      if (clear) Edit1->clear();
      Edit1->setFocus();
    };
    // The trimmed texts are written back into the edits, so the checks and the insert use exactly
    // what is displayed.
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setText(e->text().trimmed());
    const QString name = Edit1->text();
    if (name.isEmpty()) return refuse(QStringLiteral("请填写") + kind_ + QStringLiteral("姓名！"), false);
    if (staffNameTaken(app_.db(), name, kind_))
      return refuse(QStringLiteral("此姓名的") + kind_ + QStringLiteral("已经存在！"), true);
    // A name must be unique across both kinds. For example, adding assistant 张三 fails when
    // technician 张三 exists, and the message suggests a prefix such as 助理-张三.
    if (staffNameTaken(app_.db(), name, other_))
      return refuse(QStringLiteral("此姓名的") + other_ +
                        QStringLiteral(
                            "已经存在！如果有重名或者一个人同时是技师和助理的，请在姓名之前加个标记，比如“") +
                        kind_ + QStringLiteral("-张三”。"),
                    true);
    // With the fields hidden they are normally empty, so both commissions are saved as 0.
    for (QLineEdit* e : {Edit2, Edit3})
      if (e->text().isEmpty()) e->setText(QStringLiteral("0"));
    const auto percent = parseNumber(Edit2->text());
    const auto amount = parseNumber(Edit3->text());
    // The message names the first failing field. If the percentage parses but the amount does not,
    // the count-card text is used.
    if (!percent || !amount) {
      d.message(this,
                (percent ? QStringLiteral("计次消费提成") : QStringLiteral("储值消费提成百分比")) +
                    QStringLiteral("必须是数字！"),
                QStringLiteral("提示"), Icon::Error);
      return;
    }
    // A failed insert keeps the typed name so the operator can retry.
    try {
      insertStaff(app_.db(), name, *percent, *amount, kind_);
    } catch (const DbError& e) {
      showError(d, this, e.text());
      return;
    }
    d.message(this, QStringLiteral("新增") + kind_ + QStringLiteral("成功！"), QStringLiteral("提示"),
              Icon::Information);
    // After a successful insert the fields clear and focus returns to the name, ready for the next
    // person.
    reset();
  });
}

Txinjishi::Txinjishi(App& app, QWidget* parent)
    : StaffAddDialog(app, QString::fromUtf8(kTechnician), parent) {
  setObjectName(QStringLiteral("Txinjishi"));
}

Txinzhuli::Txinzhuli(App& app, QWidget* parent) : StaffAddDialog(app, QString::fromUtf8(kAssistant), parent) {
  setObjectName(QStringLiteral("Txinzhuli"));
}

}  // namespace yl
