/*
 * A modal dialog that lists the customers whose money or uses on the lines taken in during a
 * period exceed a typed threshold, and can export that list. Each time the program shows it, both
 * dates go back to today and the threshold field is cleared, while the last result stays in the
 * grid. 统计 (BitBtn1) checks the threshold, then loads the statement from activeCustomers. An
 * unusable threshold loads the empty statement instead.
 */
#include "reports/huoyuetongjifrm.h"

#include "core/longwork.h"
#include "core/numbers.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/gridexport.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "reports/historyqueries.h"
#include "ui_huoyuetongjifrm.h"

namespace yl {

Thuoyuetongji::Thuoyuetongji(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Thuoyuetongji>()) {
  ui->setupUi(this);
  const auto col = [](const char* field, const char* title, int width) {
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
  };
  // The sum columns match the names given in the statement's select.
  ui->DBGridEh1->setColumns({
      col("会员卡号", "", 100).label(QStringLiteral("合计人数")),
      col("顾客姓名", "", 90).count(),
      col("联系电话", "", 110).label(QStringLiteral("合计金额")),
      col("消费总金额", "", 90).right().sum(),
      col("消费总次数", "", 90).right().sum(),
  });
  ui->DBGridEh1->setHint(QStringLiteral("单击列头可实现排序"));
  ui->DBGridEh1->setDialogs(&app.dialogs());
  SignedDecimalKeyFilter::install(ui->Edit1);
  enterChain({ui->DateTimePicker1, ui->DateTimePicker2, ui->Edit1, ui->BitBtn1});
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Thuoyuetongji::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Thuoyuetongji::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

Thuoyuetongji::~Thuoyuetongji() = default;

DataGrid* Thuoyuetongji::grid() const {
  return ui->DBGridEh1;
}

void Thuoyuetongji::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // The period is reset to today alone on every program showing, so a period left from the last
  // use is not kept.
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->Edit1->clear();
  ui->DateTimePicker1->setFocus();
}

void Thuoyuetongji::BitBtn1Click() {
  ui->Edit1->setText(ui->Edit1->text().trimmed());
  // An empty field becomes 0, so leaving it blank lists every customer with any positive money or
  // uses.
  if (ui->Edit1->text().isEmpty()) ui->Edit1->setText(QStringLiteral("0"));
  const std::optional<double> threshold = parseNumber(ui->Edit1->text());
  if (!threshold) {
    // Nothing is counted against a threshold that is not a number; the old list goes too.
    const BoundQuery none = noActiveCustomers();
    ui->DBGridEh1->load(app_.db(), none.sql, none.values);
    showError(app_.dialogs(), this, QStringLiteral("消费总金额(或总次数)必须是数字！"));
    ui->Edit1->setFocus();
    return;
  }
  const BoundQuery q = activeCustomers(ui->DateTimePicker1->date(), ui->DateTimePicker2->date(), *threshold);
  // The object lives until the end of the function, so it covers the whole load below.
  const LongWork work(LongWork::countingText(), app_.db(), LongWork::Show::WhenLong);
  ui->DBGridEh1->load(app_.db(), q.sql, q.values);
}

// Exports whatever the grid holds, which may be a result from before the fields were last changed.
void Thuoyuetongji::BitBtn2Click() {
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh1, QStringLiteral("活跃客户统计"));
}

}  // namespace yl
