/*
 * Builds the shared operator form into a window and lays the 35 editable permission boxes into
 * GroupBox2. Enter moves through the four edits to BitBtn1. The toggle button's caption holds the
 * select-all state, and box N maps to column "N".
 */
#include "shell/operatorform.h"

#include <QSqlRecord>

#include "platform/keys.h"
#include "shell/permissions.h"
#include "ui_operatorform.h"

namespace yl {

OperatorFields::OperatorFields(QWidget* window) : ui(std::make_unique<Ui::OperatorForm>()) {
  ui->setupUi(window);
  boxes = makePermissionBoxes(ui->GroupBox2, PermissionBoxes::Entry);
  enterChain({ui->Edit1, ui->Edit2, ui->Edit3, ui->Edit4, ui->BitBtn1});
}

OperatorFields::~OperatorFields() = default;

void OperatorFields::toggleAll() {
  // The caption is the state: any caption but "全选" means the boxes were ticked, so they are
  // cleared.
  if (ui->BitBtn3->text() != QStringLiteral("全选")) {
    ui->BitBtn3->setText(QStringLiteral("全选"));
    setAllChecked(boxes, false);
  } else {
    ui->BitBtn3->setText(QStringLiteral("全清"));
    setAllChecked(boxes, true);
  }
}

QVariantList OperatorFields::flags() const {
  QVariantList out;
  for (QCheckBox* b : boxes) out << QVariant(b->isChecked());
  return out;
}

void OperatorFields::showFlags(const QSqlRecord& row) {
  // boxes[n - 1] is box n, read from the column named by the number.
  for (int n = 1; n <= boxes.size(); ++n)
    boxes[n - 1]->setChecked(permissionFlagSet(row.value(QString::number(n))));
}

}  // namespace yl
