/*
 * Shows a picker over a customer's earlier order lines. load fills the grid from the caller's
 * select and reports whether anything can be picked. A double-click sets Confirmed and accepts the
 * dialog, and the chosen line stays the grid's current row. Confirmed is cleared at each program
 * showing, so a dialog closed any other way leaves it false.
 */
#include "counter/xuanzeshoujianfrm.h"

#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/showing.h"

namespace yl {

Txuanzeshoujian::Txuanzeshoujian(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setWindowTitle(QStringLiteral("从收件记录中复制"));
  resize(900, 460);
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox(QStringLiteral("顾客收件记录"), this);
  auto* bl = new QVBoxLayout(box);
  auto* hint = new QLabel(QStringLiteral("请鼠标双击选择要复制的收件记录！"), box);
  QPalette pal = hint->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  hint->setPalette(pal);
  bl->addWidget(hint);
  DBGridEh1 = new DataGrid(box);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("收衣日期"), QStringLiteral("营业日期"), 80),
      GridColumn(QStringLiteral("会员卡号"), QString(), 80),
      GridColumn(QStringLiteral("顾客姓名"), QString(), 70),
      GridColumn(QStringLiteral("联系电话"), QString(), 90),
      GridColumn(QStringLiteral("服装类型"), QStringLiteral("服务项目"), 110),
      GridColumn(QStringLiteral("备注"), QString(), 120),
      GridColumn(QStringLiteral("折前价格"), QString(), 60),
      GridColumn(QStringLiteral("次数"), QString(), 45),
      GridColumn(QStringLiteral("业务员"), QString(), 60),
      GridColumn(QStringLiteral("技师"), QString(), 60),
      GridColumn(QStringLiteral("助理"), QString(), 60),
  });
  bl->addWidget(DBGridEh1);
  layout->addWidget(box);
  // A double-click anywhere on the grid confirms; there is no separate OK button.
  connect(DBGridEh1, &DataGrid::doubleClicked, this, [this] {
    Confirmed = true;
    accept();
  });
}

bool Txuanzeshoujian::load(const QString& sql, const Values& values) {
  DBGridEh1->load(app_.db(), sql, values);
  // The first line is made current, so a line is already chosen before the operator clicks.
  if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(0);
  return DBGridEh1->rowCount() > 0;
}

void Txuanzeshoujian::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a showing started by the program clears the flag.
  if (shownByProgram(this, e)) Confirmed = false;
}

}  // namespace yl
