#pragma once
// The copies question before a receipt prints. Lives for the whole run; each showing
// starts again from one copy.
#include <QDialog>
#include <QString>
#include <memory>

class QSpinBox;

namespace Ui {
class Tdayinfenshu;
}

namespace yl {

class App;

class Tdayinfenshu : public QDialog {
  Q_OBJECT
 public:
  explicit Tdayinfenshu(App& app, QWidget* parent = nullptr);
  ~Tdayinfenshu() override;

  // The caller presets the spinner to the default copies before showing.
  QSpinBox* RzSpinner1() const;
  // "1" on show; the spinner's value once "确定" is pressed ("0" for an emptied field).
  QString CopiesResult;

  // Only "确定" leaves: Esc, Alt+F4 and the window manager's close do nothing, so the copies
  // printed are always the ones the operator confirmed.
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void BitBtn1Click();
  void Label1Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tdayinfenshu> ui;
};

}  // namespace yl
