#pragma once
// The edit-operator window: pre-created, shown modally by the operator list.
// The stored password never leaves the database: when there is one, both password fields
// open with the same masked stand-in. Saving with the stand-in in both keeps the password,
// both fields emptied sets an empty one, a new text typed in both replaces it.
#include <QDialog>

#include "platform/app.h"
#include "shell/operatorform.h"

namespace yl {

class Txiugaicaozuoyuan : public QDialog {
  Q_OBJECT
 public:
  explicit Txiugaicaozuoyuan(App& app, QWidget* parent = nullptr);

  QString EditedOperator;  // the code of the row being edited, set by the list

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出
  void BitBtn3Click();  // 全选 / 全清

 private:
  OperatorFields fields;
  App& app_;
  bool loaded_ = false;  // the operator was read when the window opened
  QString standIn_;      // what both password fields opened with; empty when no password is stored
};

}  // namespace yl
