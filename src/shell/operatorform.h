#pragma once
// What the new-operator and edit-operator windows share: the code, name and
// password fields, the 35 permission boxes, "全选"/"全清", and the flags as values to bind.
#include <QCheckBox>
#include <QList>
#include <QVariantList>
#include <memory>

#include "platform/app.h"

namespace Ui {
class OperatorForm;
}

namespace yl {

class OperatorFields {
 public:
  // Builds the controls into `window` and wires the Enter chain and "全选".
  explicit OperatorFields(QWidget* window);
  ~OperatorFields();
  OperatorFields(const OperatorFields&) = delete;
  OperatorFields& operator=(const OperatorFields&) = delete;

  std::unique_ptr<Ui::OperatorForm> ui;
  QList<QCheckBox*> boxes;  // RzCheckBox1 … RzCheckBox35

  // "全选": ticks all and turns into "全清"; "全清" unticks all and turns back.
  void toggleAll();
  // Column N of 操作员 as a value to bind, for N = 1 … 35.
  QVariantList flags() const;
  // Ticks box N when column "N" of `row` is set.
  void showFlags(const class QSqlRecord& row);
};

// The tables the operator list reloads on.
inline QStringList operatorTables() {
  return {QStringLiteral("操作员")};
}

}  // namespace yl
