/*
 * The card-use history window: a grid of card uses filtered by card number and intake-date period,
 * with the count of distinct cards beside it. A show the program starts sets both dates to today,
 * clears the card field, ticks both boxes and runs the search. BitBtn3, or Enter in Edit1, runs
 * the search again from the current controls. BitBtn1 exports the grid, but only after the
 * administrator check passes. BitBtn2 closes the window.
 */
#include "reports/shuakajilufrm.h"

#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/filter.h"
#include "platform/gridexport.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "reports/cardhistory.h"
#include "reports/period.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "ui_shuakajilufrm.h"

namespace yl {

Tshuakajilu::Tshuakajilu(App& app, QWidget* parent)
    : QWidget(parent), app_(app), ui(std::make_unique<Ui::Tshuakajilu>()) {
  ui->setupUi(this);
  const auto col = [](const char* field, const char* title, int width) {
    return GridColumn(QString::fromUtf8(field), QString::fromUtf8(title), width);
  };
  ui->DBGridEh2->setColumns({
      col("收衣单号", "营业单号", 80).label(QStringLiteral("合计笔数")),
      col("会员卡号", "", 90).count(),
      col("会员姓名", "", 80).label(QStringLiteral("总金额")),
      col("总金额", "刷卡金额/次数", 95).right().sum(),
      col("说明", "", 110),
      col("收衣日期", "刷卡日期", 85),
      col("收衣时间", "刷卡时间", 75),
      col("收衣经手人", "刷卡经手人", 75),
  });
  ui->DBGridEh2->setDialogs(&app.dialogs());
  connect(ui->Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Typing a card number unticks CheckBox1 so the search keeps to that card; clearing the text
    // leaves the box as it is.
    if (!text.isEmpty()) ui->CheckBox1->setChecked(false);
  });
  enterPresses(ui->Edit1, ui->BitBtn3);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tshuakajilu::BitBtn3Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tshuakajilu::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { closeWindow(this); });
}

Tshuakajilu::~Tshuakajilu() = default;

DataGrid* Tshuakajilu::grid() const {
  return ui->DBGridEh2;
}

void Tshuakajilu::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Only a show the program starts resets the filters and reloads; any other show keeps the rows
  // and controls as they were.
  if (!shownByProgram(this, e)) return;
  ui->DateTimePicker1->setDate(app_.clock().today());
  ui->DateTimePicker2->setDate(app_.clock().today());
  ui->Edit1->clear();
  ui->CheckBox1->setChecked(true);
  ui->CheckBox2->setChecked(true);
  BitBtn3Click();
}

void Tshuakajilu::BitBtn3Click() {
  QueryFilter f;
  // With CheckBox1 ticked no card condition is added, so the uses of all cards are listed.
  if (!ui->CheckBox1->isChecked()) f.equals(QStringLiteral("会员卡号"), ui->Edit1->text());
  periodAsPicked(f, QStringLiteral("收衣日期"), ui->DateTimePicker1->date(), ui->DateTimePicker2->date(),
                 ui->CheckBox2->isChecked());
  const BoundQuery q = cardUseHistory(f);
  ui->DBGridEh2->load(app_.db(), q.sql, q.values);
  // The distinct-card count is built from the same filter as the grid, so both describe the same
  // rows.
  ui->Edit2->setText(distinctCards(app_.db(), CardJournal::CardUses, f));
}

void Tshuakajilu::BitBtn1Click() {
  if (!RequireAdministrator(app_, this, kHistoryAdminText)) return;
  ExportGrid(app_.dialogs(), this, *ui->DBGridEh2, QStringLiteral("会员卡刷卡历史记录"));
}

}  // namespace yl
