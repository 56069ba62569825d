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
  static QString caption() { return QStringLiteral("新增操作人员"); }
  static QPoint place() { return {170, 120}; }

  // Clears the four edits, focuses the code and unticks every box.
  void ResetForm();

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 保存
  void BitBtn2Click();  // 退出
  void BitBtn3Click();  // 全选 / 全清

 private:
  OperatorFields fields;
  App& app_;
};

}  // namespace yl
