#pragma once
// The card-use history "会员卡刷卡记录": the uses of 会员刷卡记录 (refunds of cancelled lines
// among them, negative) by card and period, with the number of distinct cards found.
#include <QPoint>
#include <QWidget>
#include <memory>

namespace Ui {
class Tshuakajilu;
}

namespace yl {

class App;
class DataGrid;

class Tshuakajilu : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("会员卡刷卡记录"); }
  static QPoint place() { return {150, 0}; }

  explicit Tshuakajilu(App& app, QWidget* parent = nullptr);
  ~Tshuakajilu() override;

  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn3Click();
  void BitBtn1Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tshuakajilu> ui;
};

}  // namespace yl
