#include "members/duanxinhuiyuanfrm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settingkeys.h"
#include "members/memberfile.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/formparts.h"
#include "platform/showing.h"

namespace yl {

Tduanxinhuiyuan::Tduanxinhuiyuan(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tduanxinhuiyuan"));
  setWindowTitle(caption());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(640, 480);
  auto* layout = new QVBoxLayout(this);
  ListView1 = new CheckListView(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setColumns({
      {QStringLiteral("会员卡号"), QStringLiteral("会员卡号"), 80},
      {QStringLiteral("会员姓名"), QStringLiteral("会员姓名"), 70},
      {QStringLiteral("会员类型"), QStringLiteral("会员类型"), 75},
      {QStringLiteral("联系电话"), QStringLiteral("联系电话"), 120},
      {QStringLiteral("卡内金额"), QStringLiteral("卡内金额"), 70},
      {QStringLiteral("积分"), QStringLiteral("积分"), 70},
      {QStringLiteral("起用日期"), QStringLiteral("起用日期"), 80},
  });
  ListView1->keepSettings(&app, keys::SmsMemberColumnWidth, keys::SmsSelectAll);
  // Every member of the shop: the first screen at once, the rest while the window is open.
  ListView1->setIncremental(true);
  layout->addWidget(ListView1, 1);
  addButtonRow(
      layout, this,
      {{BitBtn1, "BitBtn1", QStringLiteral("确定发送")}, {BitBtn2, "BitBtn2", QStringLiteral("取消发送")}});
  connect(BitBtn1, &QPushButton::clicked, this, &Tduanxinhuiyuan::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tduanxinhuiyuan::loadMembers(const QString& sql, const Values& values) {
  ListView1->load(app_.db(), sql, values);
}

void Tduanxinhuiyuan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  SentBatches.clear();
  ListView1->applySelectAll();
}

void Tduanxinhuiyuan::BitBtn1Click() {
  // Ticked rows with a mobile number, in list order; the others are skipped without a word.
  QStringList numbers;
  ListView1->finishLoading();  // members not read yet are sent to as the tick-all switch says
  for (int r = 0; r < ListView1->rowCount(); ++r) {
    if (!ListView1->isChecked(r)) continue;
    const QString phone = ListView1->value(r, QStringLiteral("联系电话")).toString().trimmed();
    if (isMobileNumber(phone)) numbers << phone;
  }
  for (const QString& batch : smsBatches(numbers, 100)) {
    SendSms(app_, Account, batch, Body, SmsLabels::Colon);  // a failed batch never stops the next
    SentBatches << batch;
  }
  accept();
}

}  // namespace yl
