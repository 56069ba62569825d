#pragma once
// The cash a stored-value card lacks, taken before the card pays. Lives for the whole run;
// each showing presets the entry to the shortfall the caller set and clears the answer.
#include <QDialog>
#include <QString>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class Tbuxianjin;
}

namespace yl {

class App;

class Tbuxianjin : public QDialog {
  Q_OBJECT
 public:
  explicit Tbuxianjin(App& app, QWidget* parent = nullptr);
  ~Tbuxianjin() override;

  // Set by the caller before showing: what the card lacks, as decimal text. The entry starts
  // from it, and less is refused.
  QString Shortfall;
  // False on show; true once "确定" accepted an amount of at least the shortfall.
  bool Confirmed = false;

  // The cash taken (its text is the amount booked once confirmed).
  QLineEdit* Edit1() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();  // 确定
  void BitBtn2Click();  // 退出
  void Edit1Change();

 private:
  App& app_;
  std::unique_ptr<Ui::Tbuxianjin> ui;
};

// Whether the cash typed covers the shortfall; nullopt when the typed text is no number.
std::optional<bool> coversShortfall(const QString& cash, const QString& shortfall);

}  // namespace yl
