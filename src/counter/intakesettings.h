#pragma once
// The intake window's own settings: how line totals are rounded (价格方式), whether an
// order may stay unpaid (table 允许欠款), the days to the expected pick-up (间隔) and which
// pickers open by themselves after the item picker (弹出颜色 … 弹出牌号).
#include <QDialog>
#include <functional>
#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace yl {

class App;
class RadioGroup;
class Settings;

// 间隔: the days from the entry date to the expected pick-up; 3 when the setting is no number.
int pickUpDays(const Settings& s);

// The widths of the order grid's columns as the settings keep them, as (column, width) for
// every column the window sizes when it shows; a column whose width is not kept is 0 wide.
std::vector<std::pair<int, int>> intakeColumnWidths(const Settings& s);
// Keeps the width of each of those columns as `widthOf` gives it. Throws SettingsError.
void saveIntakeColumnWidths(const Settings& s, const std::function<int(int col)>& widthOf);

// "收件价格计算方式", made per use.
class Tjiagefangshi : public QDialog {
  Q_OBJECT
 public:
  explicit Tjiagefangshi(App& app, QWidget* parent = nullptr);
  RadioGroup* RadioGroup1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 保存
  QPushButton* BitBtn2 = nullptr;  // 退出

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BitBtn1Click();
  App& app_;
};

// "设置是否允许欠款", lives for the whole run.
class Tshezhiqiankuan : public QDialog {
  Q_OBJECT
 public:
  explicit Tshezhiqiankuan(App& app, QWidget* parent = nullptr);
  RadioGroup* RadioGroup1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BitBtn1Click();
  App& app_;
};

// "取件间隔时间设置", made per use.
class Tjiange : public QDialog {
  Q_OBJECT
 public:
  explicit Tjiange(App& app, QWidget* parent = nullptr);
  QSpinBox* RzSpinner1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BitBtn1Click();
  App& app_;
};

// "收件时自动弹出界面设置", made per use.
class Ttanchushezhi : public QDialog {
  Q_OBJECT
 public:
  explicit Ttanchushezhi(App& app, QWidget* parent = nullptr);
  QCheckBox* CheckBox1 = nullptr;  // 服务项目-物品名称: always ticked
  QCheckBox* CheckBox3 = nullptr;  // 颜色
  QCheckBox* CheckBox4 = nullptr;  // 品牌
  QCheckBox* CheckBox5 = nullptr;  // 备注(瑕疵)
  QCheckBox* CheckBox6 = nullptr;  // 附件
  QCheckBox* CheckBox7 = nullptr;  // 牌号
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void BitBtn1Click();
  App& app_;
};

// The gates in front of the dialogs, as the intake window's buttons run them.
void openPriceMode(App& app, QWidget* owner);       // administrator, three questions
void openArrearsSetting(App& app, QWidget* owner);  // administrator
void openPopupSettings(App& app, QWidget* owner);   // no gate

}  // namespace yl
