/*
 * Edits the points parameters in a Designer form. showEvent reads them with readPointsParams into
 * three number boxes and two radio groups. BitBtn19Click checks the boxes with checkPointsParams
 * and writes through savePointsParams in one transaction. Index 1 of RadioGroup1 means points off:
 * the boxes are then disabled, and pointsOffParams is saved without checking them.
 */
#include "members/jifencanshufrm.h"

#include <QShowEvent>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/points.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_jifencanshufrm.h"

namespace yl {

Tjifencanshu::Tjifencanshu(App& app, QWidget* parent) : QDialog(parent), ui(new Ui::Tjifencanshu), app_(app) {
  ui->setupUi(this);
  // All three boxes take only signed decimals; ranges are left to checkPointsParams.
  for (QLineEdit* e : {ui->Edit1, ui->Edit3, ui->Edit2}) SignedDecimalKeyFilter::install(e);
  connect(ui->RadioGroup1, &RadioGroup::itemIndexChanged, this,
          [this](int i) { ui->GroupBox1->setEnabled(i != 1); });
  connect(ui->BitBtn19, &QPushButton::clicked, this, &Tjifencanshu::BitBtn19Click);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

Tjifencanshu::~Tjifencanshu() {
  delete ui;
}

void Tjifencanshu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  PointsParams p;
  try {
    p = readPointsParams(app_);
  } catch (const DbError& err) {
    // Built-in figures in the boxes would be saved over the shop's own: the window closes.
    ui->BitBtn19->setEnabled(false);
    showError(app_.dialogs(), this, err.text());
    // Queued: the dialog is rejected once control is back in the event loop, not from inside its
    // own show event.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  ui->BitBtn19->setEnabled(true);
  ui->Edit1->setText(numText(p.ratio));
  ui->Edit3->setText(numText(p.countRatio));
  ui->Edit2->setText(numText(p.referral));
  // Rounding mode 2 maps to the second button, and every other mode shows as the first.
  ui->RadioGroup2->setItemIndex(p.mode == 2 ? 1 : 0);
  ui->RadioGroup1->setItemIndex(p.switchedOff() ? 1 : 0);
  ui->GroupBox1->setEnabled(!p.switchedOff());
}

void Tjifencanshu::BitBtn19Click() {
  const bool off = ui->RadioGroup1->itemIndex() == 1;
  // When points stay on, p goes to checkPointsParams with the texts and the rounding mode (second
  // button gives 2, first gives 1); what is saved is p as that call leaves it.
  PointsParams p = pointsOffParams();
  if (!off) {
    for (QLineEdit* e : {ui->Edit1, ui->Edit3, ui->Edit2}) e->setText(e->text().trimmed());
    if (const auto problem = checkPointsParams(ui->Edit1->text(), ui->Edit3->text(), ui->Edit2->text(),
                                               ui->RadioGroup2->itemIndex() == 1 ? 2 : 1, &p)) {
      app_.dialogs().message(this, problem->message, QStringLiteral("提示"), Icon::Error);
      // The problem names the failing box; anything other than Ratio or CountRatio focuses Edit2.
      QLineEdit* field = problem->field == ParamField::Ratio        ? ui->Edit1
                         : problem->field == ParamField::CountRatio ? ui->Edit3
                                                                    : ui->Edit2;
      field->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  try {
    // If savePointsParams or commit throws, tx is never committed and the dialog stays open for
    // another try.
    Transaction tx(app_.db());
    savePointsParams(app_, tx, p);
    tx.commit();
  } catch (const DbError& err) {
    showError(app_.dialogs(), this, err.text());
    return;
  }
  if (off)
    app_.dialogs().message(
        this,
        QStringLiteral("会员积分功能关闭成功！关闭积分功能后您可以点菜单“会员管理”→“全部会员积分清零”"
                       "来清除关闭积分功能之前产生的积分。"),
        QStringLiteral("提示"), Icon::Information);
  else
    ShowInfoAutoClose(app_, this, QStringLiteral("积分比例设置成功！"));
  accept();
}

}  // namespace yl
