#pragma once
// The new-operator window; an MDI child that stays open for the next entry.
#include <QWidget>

#include "platform/app.h"
#include "shell/operatorform.h"

namespace yl {

class Txinzengcaozuorenyuan : public QWidget {
  Q_OBJECT
 public:
  explicit Txinzengcaozuorenyuan(App& app, QWidget* parent = nullptr);
  static QPoint place() { return {170, 120}; }

  // Clears the four edits, focuses the code and unticks every box.
  void ResetForm();

  OperatorFields fields;

 public slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出
  void BitBtn3Click();  // 全选 / 全清

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
