/*
 * Edits one order line: load first clears every field, then reads the line by rid and fills the
 * labels, combo texts, memo and two edits. The accessors return trimmed texts for the caller to
 * write back. When the program shows the dialog, Confirmed is cleared and focus goes to the memo.
 * Only 保存 sets Confirmed before accepting.
 */
#include "reports/wanshanfrm.h"

#include "core/sql.h"
#include "platform/app.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "reports/historyqueries.h"
#include "ui_wanshanfrm.h"

namespace yl {

Twanshan::Twanshan(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Twanshan>()) {
  ui->setupUi(this);
  // Only the remark and the customer are edited here.
  for (QWidget* w : std::initializer_list<QWidget*>{ui->ComboBox1, ui->ComboBox2, ui->ComboBox3, ui->Label4,
                                                    ui->Label5, ui->Label6, ui->Label3})
    w->hide();
  // The enter chain covers only the visible inputs and ends at 保存.
  enterChain({ui->Memo1, ui->Edit1, ui->Edit2, ui->BitBtn1});
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Twanshan::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

Twanshan::~Twanshan() = default;

bool Twanshan::load(qlonglong rid) {
  for (QLabel* l : {ui->Label2, ui->Label3}) l->clear();
  for (QComboBox* c : {ui->ComboBox1, ui->ComboBox2, ui->ComboBox3}) c->setEditText(QString());
  ui->Memo1->clear();
  ui->Edit1->clear();
  ui->Edit2->clear();
  // Only the first row returned is used. With no row, false is returned and the fields stay empty
  // from the clearing above.
  const auto found = rows(app_.db(), lineToComplete(rid));
  if (found.empty()) return false;
  // A column missing from the row converts to an empty string, so its field is simply cleared.
  const auto field = [&](const char* name) {
    return found.front().value(QString::fromUtf8(name)).toString().trimmed();
  };
  ui->Label2->setText(field("服装类型"));
  ui->Label3->setText(field("服务项目"));
  ui->ComboBox1->setEditText(field("服装颜色"));
  ui->ComboBox2->setEditText(field("品牌"));
  ui->ComboBox3->setEditText(field("附件"));
  ui->Memo1->setPlainText(field("备注"));
  ui->Edit1->setText(field("顾客姓名"));
  ui->Edit2->setText(field("联系电话"));
  return true;
}

void Twanshan::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Confirmed is cleared on each showing, so closing by 退出 or the window frame reads as not
  // confirmed even after an earlier save.
  Confirmed = false;
  ui->Memo1->setFocus();
}

void Twanshan::BitBtn1Click() {
  Confirmed = true;
  accept();
}

QString Twanshan::colour() const {
  return ui->ComboBox1->currentText().trimmed();
}
QString Twanshan::brand() const {
  return ui->ComboBox2->currentText().trimmed();
}
QString Twanshan::accessory() const {
  return ui->ComboBox3->currentText().trimmed();
}
QString Twanshan::remark() const {
  return ui->Memo1->toPlainText().trimmed();
}
QString Twanshan::customer() const {
  return ui->Edit1->text().trimmed();
}
QString Twanshan::phone() const {
  return ui->Edit2->text().trimmed();
}

}  // namespace yl
