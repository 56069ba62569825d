/*
 * Shows the points journal in a grid with a count and a sum in the footer. Rows are filtered by a
 * date range and by one chosen field, and can be exported. Each program showing resets the filter
 * to today with both "all" boxes on and queries at once. A database change to 流水记录 requeries only
 * while the window is visible. Deleting a row needs a reason that is not protected, an
 * administrator and three confirmations. It goes through one transaction that is committed only
 * when deleteJournalRow reports Deleted.
 */
#include "members/xiangxijilufrm.h"

#include <QMenu>
#include <QShowEvent>

#include "core/dates.h"
#include "members/points.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/formparts.h"
#include "platform/gridexport.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_xiangxijilufrm.h"

namespace yl {

Txiangxijilu::Txiangxijilu(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Txiangxijilu), app_(app) {
  ui->setupUi(this);
  // A minimise button lets this long-lived window get out of the way without closing it.
  setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
  ui->ComboBox1->addItems(pointsJournalFields());
  ui->DBGrid1->setColumns({
      GridColumn("会员卡号", "会员卡号", 110).label(QStringLiteral("合计次数/积分")),
      GridColumn("会员姓名", "会员姓名", 80).count(),
      GridColumn("增减积分", "增减积分", 65).sum(),
      GridColumn("增减原因", "增减原因", 100),
      GridColumn("备注", "备注", 220),
      GridColumn("日期", "日期", 90),
      GridColumn("时间", "时间", 90),
      GridColumn("经手人", "经手人", 90),
  });
  ui->DBGrid1->setHint(QStringLiteral("单击列头可实现排序"));
  ui->DBGrid1->setDialogs(&app.dialogs());
  PopupMenu1 = namedMenu(this, "PopupMenu1");
  QAction* n1 = namedAction(PopupMenu1, "N1", "删除记录");
  ui->DBGrid1->setPopupMenu(PopupMenu1);
  connect(n1, &QAction::triggered, this, &Txiangxijilu::BitBtn2Click);
  // The window lives for the whole run: while hidden it does not reread the journal.
  app.onChanged(this, {QStringLiteral("流水记录")}, [this] {
    if (isVisible()) BitBtn1Click();
  });
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Txiangxijilu::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Txiangxijilu::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Txiangxijilu::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

Txiangxijilu::~Txiangxijilu() {
  delete ui;
}

void Txiangxijilu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A restore by the window system keeps the user's filter and rows.
  if (!shownByProgram(this, e)) return;
  ui->ComboBox1->setCurrentIndex(0);
  const QDate today = app_.clock().today();
  ui->DateTimePicker1->setDate(today);
  ui->DateTimePicker2->setDate(today);
  ui->CheckBox1->setChecked(true);
  ui->CheckBox2->setChecked(true);
  BitBtn1Click();
}

void Txiangxijilu::BitBtn1Click() {
  JournalFilter f;
  // The filter is read fresh from the boxes on every query, so the listener in the constructor
  // repeats whatever is on screen.
  f.allOther = ui->CheckBox1->isChecked();
  f.allDates = ui->CheckBox2->isChecked();
  f.field = ui->ComboBox1->currentText();
  f.text = ui->Edit1->text();
  f.from = ui->DateTimePicker1->date();
  f.to = ui->DateTimePicker2->date();
  // The filter becomes SQL with bound values, so the typed text is not spliced into the statement.
  const BoundQuery q = pointsJournal(f);
  try {
    ui->DBGrid1->load(app_.db(), q.sql, q.values);
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
  }
}

void Txiangxijilu::BitBtn2Click() {
  if (ui->DBGrid1->currentRow() < 0) return;
  // Rows with a protected reason are refused before the administrator is even asked.
  if (const auto refusal =
          protectedReasonMessage(ui->DBGrid1->value(QStringLiteral("增减原因")).toString())) {
    app_.dialogs().message(this, *refusal, QStringLiteral("提示"), Icon::Error);
    return;
  }
  if (!RequireAdministrator(app_, this, QStringLiteral("只有系统管理员有删除历史记录的权限！"))) return;
  // The row picked now is the one deleted, whatever the list shows after the questions.
  const ShownRow shown = ui->DBGrid1->shownRow(QStringLiteral("rid"), pointsJournalShownFields());
  if (!ConfirmThreeTimes(app_, this, QStringLiteral("确实删除该历史记录？该操作不可恢复！请谨慎操作！"),
                         QStringLiteral("提示"), kCheckShortPrefixes))
    return;
  JournalDelete result;
  try {
    // The points and the row go together or not at all.
    Transaction tx(app_.db());
    result = deleteJournalRow(app_, tx, shown);
    // For any result other than Deleted the transaction is never committed, so the points and the
    // row stay as they were.
    if (result == JournalDelete::Deleted) {
      tx.commit();
    }
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  if (result != JournalDelete::Deleted) {
    // The list is requeried before the message, so the user sees that the row has gone or is
    // unchanged.
    BitBtn1Click();
    app_.dialogs().message(this, QStringLiteral("该历史记录已经不存在或不可以删除，没有删除任何内容！"),
                           QStringLiteral("提示"), Icon::Error);
    return;
  }
  // There is no requery here: the change to 流水记录 reaches the listener set up in the constructor.
  app_.dialogs().message(this, QStringLiteral("删除成功！如果是错误录入，请重新录入！"),
                         QStringLiteral("提示"), Icon::Information);
}

void Txiangxijilu::BitBtn3Click() {
  ExportGrid(app_.dialogs(), this, *ui->DBGrid1, QStringLiteral("会员积分增减历史记录"),
             AfterExport::LeaveClosed);
}

}  // namespace yl
