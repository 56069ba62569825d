#pragma once
// Receipt settings: the printing keys of the settings file, the receipt header and footer,
// the shop name, marquee and picture of the main window, two start-up and exit hints, and
// a test print of the choices on screen.
#include <QDialog>
#include <memory>

namespace Ui {
class Tdayinshezhi;
}

namespace yl {

class App;

class Tdayinshezhi : public QDialog {
  Q_OBJECT
 public:
  explicit Tdayinshezhi(App& app, QWidget* parent = nullptr);
  ~Tdayinshezhi() override;

  // Stores the picture path of Edit4 and shows that picture on the main window at once.
  void ApplyBackground();

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void Button1Click();
  void BitBtn5Click();
  void BitBtn3Click();
  void limitMarquee();

 private:
  App& app_;
  std::unique_ptr<Ui::Tdayinshezhi> ui;
  QString marquee_;  // the marquee before the last change
  bool loadingMarquee_ = false;
};

// Opens the receipt settings for one use.
void openReceiptSettings(App& app);

}  // namespace yl
