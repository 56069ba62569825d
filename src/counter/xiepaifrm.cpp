/*
 * Holds two dialogs over the tag table. Txiepai lists every tag row and runs manual reset, single
 * and full deletion and renaming through the rules in tags.h, and Tpiliangfaka builds and adds a
 * batch of tag numbers. Txiepai reloads its list only when it is shown and whenever the app
 * announces a change to 鞋牌, so its own writes reach the grid through that announcement. Database
 * failures come back as DbError and are shown to the operator without a retry.
 */
#include "counter/xiepaifrm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/sql.h"
#include "counter/tags.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/procedures.h"

namespace yl {

namespace {
// Both delete actions refuse with this same text.
const QString kDeleteRefusal =
    QStringLiteral("只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！");
}

// The buttons stack on the left at a fixed width, and the grid takes the spare width (stretch 1).
// 删除牌号 opens its menu at once (InstantPopup), so its two delete actions are reached only through
// that menu.
Txiepai::Txiepai(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Txiepai"));
  setWindowTitle(caption());
  resize(420, 460);
  auto* layout = new QHBoxLayout(this);
  auto* buttons = new QVBoxLayout();
  BitBtn1 = new QPushButton(QStringLiteral("新增牌号"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QToolButton(this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setText(QStringLiteral("删除牌号"));
  BitBtn2->setPopupMode(QToolButton::InstantPopup);
  BitBtn2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  connect(PopupMenu1->addAction(QStringLiteral("删除选中牌号")), &QAction::triggered, this,
          &Txiepai::DeleteSelected);
  connect(PopupMenu1->addAction(QStringLiteral("删除全部牌号")), &QAction::triggered, this,
          &Txiepai::DeleteAll);
  BitBtn2->setMenu(PopupMenu1);
  BitBtn3 = new QPushButton(QStringLiteral("手动复位牌号"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn4 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
  for (QWidget* b : {static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2),
                     static_cast<QWidget*>(BitBtn3), static_cast<QWidget*>(BitBtn4)}) {
    b->setFixedWidth(110);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  layout->addLayout(buttons);

  auto* group = new QGroupBox(QStringLiteral("牌号列表"), this);
  auto* inner = new QVBoxLayout(group);
  DBGridEh1 = new DataGrid(group);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  // Only the number column is shown, with a row count. The two state columns are loaded but
  // hidden.
  DBGridEh1->setColumns({GridColumn(QStringLiteral("鞋牌"), QStringLiteral("牌号"), 140).centred().count(),
                         GridColumn(QStringLiteral("状态1"), QStringLiteral("占用1")).hidden(),
                         GridColumn(QStringLiteral("状态2"), QStringLiteral("占用2")).hidden()});
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setDialogs(&app_.dialogs());
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  connect(PopupMenu2->addAction(QStringLiteral("修改牌号")), &QAction::triggered, this, &Txiepai::RenameTag);
  connect(PopupMenu2->addAction(QStringLiteral("删除牌号")), &QAction::triggered, this,
          &Txiepai::DeleteSelected);
  DBGridEh1->setPopupMenu(PopupMenu2);
  inner->addWidget(DBGridEh1);
  layout->addWidget(group, 1);

  connect(BitBtn1, &QPushButton::clicked, this, &Txiepai::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Txiepai::ResetTag);
  connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
  // Every change to 鞋牌 announced while this dialog lives reloads the list, including changes made
  // by this dialog's own actions and by the batch dialog.
  app_.onChanged(this, {QStringLiteral("鞋牌")}, [this] { reload(); });
}

void Txiepai::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  reload();
}

void Txiepai::reload() {
  const BoundQuery q = tagList();
  DBGridEh1->load(app_.db(), q.sql, q.values);
}

QString Txiepai::selectedTag() const {
  return DBGridEh1->value(QStringLiteral("鞋牌")).toString();
}

// The batch dialog is made for this one use and runs modally. Its additions reach this list
// through the 鞋牌 change notification.
void Txiepai::BitBtn1Click() {
  Tpiliangfaka batch(app_, this);
  app_.dialogs().exec(batch);
}

void Txiepai::ResetTag() {
  // The question comes first, the administrator check after it.
  if (!app_.dialogs().okCancel(
          this,
          QStringLiteral("复位前请确定该牌号确实没有被占用同时收件的时候该牌号不在牌号列表里显示，这个情况才"
                         "可以手动复位牌号，复位后，该牌号恢复到未占用状态！确实要把选中的牌号复位到未占"
                         "用状态？"),
          QStringLiteral("询问")))
    return;
  // The administrator check runs only after the operator has answered OK.
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有复位权限！请用系统管理员身份登陆后进行复位操作！")))
    return;
  // With no current row, nothing happens, even after the question and the check.
  if (DBGridEh1->currentRow() < 0) return;
  try {
    // Because goneText is passed, a number with no row left throws DataChanged with that text and
    // nothing is written. A number that still exists has every row carrying it made free.
    freeTag(app_.db(), selectedTag(), QStringLiteral("该牌号已经不存在！"));
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // Nothing was written, so the connection announces nothing: the open lists are told here
    // to drop the tag that is already gone.
    app_.notifyChanged({QStringLiteral("鞋牌")});
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("牌号复位完成！该牌号的现在状态是：未占用！"));
}

void Txiepai::DeleteSelected() {
  if (!RequireAdministrator(app_, this, kDeleteRefusal)) return;
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要把选中的牌号删除？"), QStringLiteral("询问")))
    return;
  // The row is deleted by its id rather than its number, so when two rows share a number only the
  // selected one goes.
  const QVariant id = DBGridEh1->value(QStringLiteral("id"));
  // An invalid id means no row is current.
  if (!id.isValid()) return;
  try {
    deleteTag(app_.db(), id, QStringLiteral("该牌号已经不存在！"));
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    // Nothing was written, so the connection announces nothing: the open lists are told here
    // to drop the tag that is already gone.
    app_.notifyChanged({QStringLiteral("鞋牌")});
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("单个牌号删除完成！"));
}

void Txiepai::DeleteAll() {
  if (!RequireAdministrator(app_, this, kDeleteRefusal)) return;
  if (!ConfirmThreeTimes(app_, this, QStringLiteral("确实要把全部牌号删除？此操作不可恢复，请谨慎操作！"),
                         QStringLiteral("询问"), kAskPrefixes))
    return;
  deleteAllTags(app_.db());
  ShowInfoAutoClose(app_, this, QStringLiteral("全部牌号删除完成！"));
}

void Txiepai::RenameTag() {
  if (!RequireAdministrator(
          app_, this, QStringLiteral("只有系统管理员有修改权限！请用系统管理员身份登陆后进行修改操作！")))
    return;
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要把选中的牌号进行修改？"), QStringLiteral("询问")))
    return;
  if (DBGridEh1->currentRow() < 0) return;
  const QString old = selectedTag();
  // The prompt starts from the old number, trimmed. A cancel, an empty answer, or an answer equal
  // to the trimmed old number ends the action.
  const auto answer = app_.dialogs().input(this, QStringLiteral("请输入"),
                                           QStringLiteral("请输入新牌号          "), old.trimmed());
  if (!answer) return;
  const QString renamed = answer->trimmed();
  if (renamed.isEmpty() || renamed == old.trimmed()) return;
  // The taken-number check runs before the transaction, as tags.h leaves it to the caller.
  if (tagExists(app_.db(), renamed)) {
    app_.dialogs().message(this, QStringLiteral("该牌号已经存在！"), QStringLiteral("提示"), Icon::Error);
    return;
  }
  // The items and the tag row change together.
  try {
    // renameTag runs inside tx. commit is reached only when renameTag returns, so a DbError skips
    // the commit for both the items and the tag row.
    Transaction tx(app_.db());
    renameTag(app_.db(), old, renamed);
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  app_.dialogs().message(this, QStringLiteral("牌号修改完成！"), QStringLiteral("提示"), Icon::Information);
}

// ---- batch creation --------------------------------------------------------------------------

Tpiliangfaka::Tpiliangfaka(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tpiliangfaka"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Makes a named line edit and adds it to the form under its label, in the order of the calls.
  const auto edit = [this, form](const char* name, const char* label) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    form->addRow(QString::fromUtf8(label), e);
    return e;
  };
  Edit1 = edit("Edit1", "前   缀");
  Edit2 = edit("Edit2", "后   缀");
  Edit4 = edit("Edit4", "起始牌号");
  Edit5 = edit("Edit5", "牌号数量");
  layout->addLayout(form);
  auto* note =
      new QLabel(QStringLiteral("  特别说明：   \n  1、请输入牌号的前缀和后缀，如果没有前缀和后\n缀则空。\n"
                                "  2、起始牌号最大位数为40位！起始牌号是指不包\n括前缀和后缀的号码。\n"
                                "  3、当牌号数量比较多时，需要几分钟,请耐心等待！\n "),
                 this);
  note->setObjectName(QStringLiteral("Label5"));
  layout->addWidget(note);
  auto* buttons = new QHBoxLayout();
  BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);

  // The start field accepts digits only. The count field has a signed filter, so a lone "-" can be
  // typed, and the handler below catches it.
  DecimalKeyFilter::install(Edit4, DecimalKeyFilter::DigitsOnly);
  SignedDecimalKeyFilter::install(Edit5);
  enterChain({Edit1, Edit2, Edit4, Edit5, BitBtn1});
  // A count of just "-" is refused and cleared at once. Any other malformed count waits for the
  // check in batchTagNames at save.
  connect(Edit5, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t != QStringLiteral("-")) return;
    app_.dialogs().message(this, QStringLiteral("新增牌号数量不能为负！"), QStringLiteral("提示"),
                           Icon::Error);
    Edit5->clear();
    Edit5->setFocus();
  });
  connect(BitBtn1, &QPushButton::clicked, this, &Tpiliangfaka::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tpiliangfaka::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Each program showing starts the form empty.
  clearFields();
}

void Tpiliangfaka::clearFields() {
  for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5}) e->clear();
  Edit1->setFocus();
}

void Tpiliangfaka::BitBtn1Click() {
  // The start and count are trimmed in place, so the fields show the text that was checked. The
  // prefix and suffix are used exactly as typed, spaces included.
  Edit4->setText(Edit4->text().trimmed());
  Edit5->setText(Edit5->text().trimmed());
  if (Edit4->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请输入起始牌号！"), QStringLiteral("提示"), Icon::Error);
    Edit4->setFocus();
    return;
  }
  if (Edit5->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请输入新增牌号数量！"), QStringLiteral("提示"), Icon::Error);
    Edit5->setFocus();
    return;
  }
  // Both numbers are read before anything is written.
  QStringList names;
  try {
    // With prefix "A", start "007" and count "3", this yields A007, A008 and A009: the number
    // keeps at least three digits because the start text has three characters. A start or count
    // that is not a whole number, or too large, throws invalid_argument with the operator's
    // message.
    names = batchTagNames(Edit1->text(), Edit4->text(), Edit5->text(), Edit2->text());
  } catch (const std::invalid_argument& e) {
    app_.dialogs().message(this, QString::fromUtf8(e.what()), QStringLiteral("提示"), Icon::Error);
    return;
  }
  try {
    // addTags writes all the numbers or none. After a failure the table is as it was, and the
    // fields keep their text for another try.
    addTags(app_.db(), names);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("批量新增牌号完成！"));
  // After a success the fields are emptied and focus returns to the prefix, ready for the next
  // batch.
  clearFields();
}

}  // namespace yl
