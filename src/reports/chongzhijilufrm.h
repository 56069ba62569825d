#pragma once
// The card charge history "会员充值历史记录": the charges of 充值记录 by kind (a new card's
// first charge or a later one), card and period, with the number of distinct cards found.
#include <QPoint>
#include <QWidget>
#include <memory>

namespace Ui {
class Tchongzhijilu;
}

namespace yl {

class App;
class DataGrid;

class Tchongzhijilu : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("会员充值历史记录"); }
  static QPoint place() { return {100, 0}; }

  explicit Tchongzhijilu(App& app, QWidget* parent = nullptr);
  ~Tchongzhijilu() override;

  DataGrid* grid() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  App& app_;
  std::unique_ptr<Ui::Tchongzhijilu> ui;
};

}  // namespace yl
