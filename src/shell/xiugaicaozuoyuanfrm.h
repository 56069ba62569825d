#pragma once
// The edit-operator window: pre-created, shown modally by the operator list.
// The stored password is never loaded: saving without touching the two password fields
// keeps it.
#include <QDialog>

#include "platform/app.h"
#include "shell/operatorform.h"

namespace yl {

class Txiugaicaozuoyuan : public QDialog {
  Q_OBJECT
 public:
  explicit Txiugaicaozuoyuan(App& app, QWidget* parent = nullptr);

  QString EditedOperator;  // the code of the row being edited, set by the list
  OperatorFields fields;
  bool passwordTouched() const { return passwordTouched_; }

 public slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出
  void BitBtn3Click();  // 全选 / 全清

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
  bool passwordTouched_ = false;
};

}  // namespace yl
