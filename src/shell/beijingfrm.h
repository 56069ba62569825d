#pragma once
// Shop appearance: shop name, background picture, marquee, the colours of the tool bar and
// the centre caption, whether the caption shows, and the factory entry of the main window.
// A save changes the main window at once.
#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class Tbeijing;
}

namespace yl {

class App;

class Tbeijing : public QDialog {
  Q_OBJECT
 public:
  explicit Tbeijing(App& app, QWidget* parent = nullptr);
  ~Tbeijing() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void BitBtn1Click();

 private:
  void chooseColor(QLineEdit* edit);

  App& app_;
  std::unique_ptr<Ui::Tbeijing> ui;
};

// Opens the shop appearance window for one use.
void openShopAppearance(App& app);

}  // namespace yl
