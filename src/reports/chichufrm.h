#pragma once
// Booking the till's daily income and expense (menu "日常收入/支出"): kind, amount, who paid
// in or took out, the handler and a description; each save books the entry and its takings
// row at once.
#include <QDialog>
#include <memory>

namespace Ui {
class Tchichu;
}

namespace yl {

class App;

class Tchichu : public QDialog {
  Q_OBJECT
 public:
  explicit Tchichu(App& app, QWidget* parent = nullptr);
  ~Tchichu() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void RadioGroup1Click();
  void BitBtn1Click();

 private:
  void clearInputs();

  App& app_;
  std::unique_ptr<Ui::Tchichu> ui;
};

// Opens the entry form for one use.
void openDailyEntry(App& app);

}  // namespace yl
