#pragma once
// The fields of one price-list item, shared by the new-item and the edit window: name, its
// initials, quick number, price, discount, count-card use and count, the four commissions
// in the box "提成比例设置", and the hidden group with its initials.
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace yl {

class App;
class RadioGroup;

// What the save writes, parsed and defaulted.
struct PriceItemValues {
  QString name, initials, quickNumber, group, groupInitials;
  double price = 0, count = 1;
  double storedTech = 0, storedAssistant = 0, countTech = 0, countAssistant = 0;
  bool discount = true;
  bool countCard = false;
};

struct ItemFields {
  // `nameLabel` is "服务项目" (new item) or "物品名称" (edit); `nameCombo` makes the name a
  // box with a drop-down list of the existing names.
  void build(QDialog* window, const QString& nameLabel, bool nameCombo, const QString& saveCaption);

  QString name() const;
  void setName(const QString& text);
  QWidget* nameWidget() const;

  // Trims every field and writes the trimmed text back.
  void trimAll();
  // Empty count becomes "1", empty commissions "0" (written back into the fields).
  void applyDefaults();
  // The values to write, or nullopt after a message naming the first number field that is
  // no number (the focus goes there).
  std::optional<PriceItemValues> values(App& app, QWidget* owner) const;

  QComboBox* ComboBox1 = nullptr;  // name with drop-down (edit window)
  QLineEdit* Edit1 = nullptr;      // name (new-item window)
  QLineEdit* Edit2 = nullptr;      // name initials
  QLineEdit* Edit3 = nullptr;      // quick number
  QLineEdit* Edit4 = nullptr;      // price
  RadioGroup* RadioGroup1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // 支持计次消费
  QLineEdit* Edit5 = nullptr;      // 折算次数
  QGroupBox* GroupBox1 = nullptr;  // 提成比例设置
  QLineEdit* Edit6 = nullptr;      // stored value, technician
  QLineEdit* Edit7 = nullptr;      // stored value, assistant
  QLineEdit* Edit8 = nullptr;      // count card, technician
  QLineEdit* Edit9 = nullptr;      // count card, assistant
  QLineEdit* Edit10 = nullptr;     // group (hidden)
  QLineEdit* Edit11 = nullptr;     // group initials (hidden)
  QPushButton* BitBtn1 = nullptr;  // 保存 / 保存修改
  QPushButton* BitBtn2 = nullptr;  // 退出
};

}  // namespace yl
