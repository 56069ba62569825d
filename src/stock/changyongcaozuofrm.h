#pragma once
// The ten common items behind the intake window's quick buttons: name, price, count-card
// use and uses per piece of each. Made per use and shown modally.
#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace yl {

class App;
class RadioGroup;

class Tchangyongcaozuo : public QDialog {
  Q_OBJECT
 public:
  explicit Tchangyongcaozuo(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("常用服务项目设置"); }

  // Slot N (1-based) at index N-1: boxes GroupBox<N>, name Edit<N>, price Edit<10+N>,
  // count Edit<20+N>, 支持计次消费 CheckBox<N>, the unused 常用物品名称 Edit<30+N> (hidden).
  std::array<QGroupBox*, 10> boxes{};
  std::array<QLineEdit*, 10> names{};
  std::array<QLineEdit*, 10> prices{};
  std::array<QLineEdit*, 10> counts{};
  std::array<QCheckBox*, 10> countCards{};
  std::array<QLineEdit*, 10> goodsNames{};
  RadioGroup* RadioGroup1 = nullptr;  // 常用快捷操作默认为 (hidden, read by nobody)
  QPushButton* BitBtn1 = nullptr;     // 保存
  QPushButton* BitBtn2 = nullptr;     // 退出

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

// Opens the common items for one use (menu item N38).
void openCommonItems(App& app);

}  // namespace yl
