#pragma once
// The exit backup prompt: asks whether to back up once more by hand.
#include <QDialog>
#include <memory>

#include "platform/app.h"

namespace Ui {
class Tbeifentishi;
}

namespace yl {

class Tbeifentishi : public QDialog {
  Q_OBJECT
 public:
  explicit Tbeifentishi(App& app, QWidget* parent = nullptr);
  ~Tbeifentishi() override;

  // "备份", "不备份" or "不提醒"; read by the main window's close sequence.
  QString Choice;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 再次备份
  void BitBtn2Click();  // 不手动备份
  void BitBtn3Click();  // 下次不提醒备份

 private:
  std::unique_ptr<Ui::Tbeifentishi> ui;
};

}  // namespace yl
