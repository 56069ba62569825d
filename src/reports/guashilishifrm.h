#pragma once
// Every lost-card record "全部挂失历史记录". A listed 旧卡号 is refused by every card
// operation; the administrator deletes its record to let the old number be used again
// (the member keeps the new card).
#include <QPoint>
#include <QWidget>
#include <memory>

namespace Ui {
class Tguashilishi;
}

class QMenu;

namespace yl {

class App;
class DataGrid;

class Tguashilishi : public QWidget {
  Q_OBJECT
 public:
  static QString caption() { return QStringLiteral("会员卡挂失/换卡历史记录"); }
  static QPoint place() { return {330, 0}; }

  explicit Tguashilishi(App& app, QWidget* parent = nullptr);
  ~Tguashilishi() override;

  DataGrid* grid() const;
  QMenu* gridMenu() const { return menu_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void BitBtn3Click();
  void BitBtn1Click();

 private:
  void reload();

  App& app_;
  std::unique_ptr<Ui::Tguashilishi> ui;
  QMenu* menu_ = nullptr;
};

}  // namespace yl
