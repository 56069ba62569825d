#include "members/huiyuancanshufrm.h"

#include <QShowEvent>

#include "members/cardrules.h"
#include "platform/app.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "shell/procedures.h"
#include "ui_huiyuancanshufrm.h"

namespace yl {

Thuiyuancanshu::Thuiyuancanshu(App& app, QWidget* parent)
    : QDialog(parent), ui(new Ui::Thuiyuancanshu), app_(app) {
  ui->setupUi(this);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Thuiyuancanshu::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Thuiyuancanshu::~Thuiyuancanshu() {
  delete ui;
}

void Thuiyuancanshu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Shown as a card payment will act on it, whatever was written into the file by hand.
  const Settings s = app_.settings();
  ui->RadioGroup1->setItemIndex(cardPasswordRequired(s) ? 0 : 1);
  ui->RadioGroup2->setItemIndex(overdraftAllowed(s) ? 0 : 1);
}

void Thuiyuancanshu::BitBtn1Click() {
  try {
    // Both rules in one write of the file: a failure keeps the previous pair whole.
    app_.settings().write(
        {{keys::NeedPassword,
          ui->RadioGroup1->itemIndex() == 1 ? QStringLiteral("否") : QStringLiteral("是")},
         {keys::Overdraft, ui->RadioGroup2->itemIndex() == 0 ? QStringLiteral("是") : QStringLiteral("否")}});
  } catch (const SettingsError&) {
    app_.dialogs().message(this, QStringLiteral("保存失败！"), QStringLiteral("提示"), Icon::Error);
    reject();
    return;
  }
  ShowInfoAutoClose(app_, this, QStringLiteral("保存成功！"));
  accept();
}

void openPaymentRules(App& app) {
  app.dialogs().exec(app.form<Thuiyuancanshu>());
}

}  // namespace yl
