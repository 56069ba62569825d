#pragma once
// The small pick lists of the intake window: item, service category, colour, brand,
// remarks, accessories and free tags. One dialog configured per table: a filter on the value
// or its pinyin initials, a numbered list, a choice by a click (or ticks and "确定"), and the
// result in PickedValue, empty until something is chosen. Each lives for the whole run.
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace yl {

class App;

struct PickerConfig {
  QString caption;        // window title
  QString listCaption;    // the list's box
  QString filterCaption;  // the filter's box
  QString filterLabel;    // a label before the filter box (the tag picker's "牌号包含")
  QString table;          // the table read, from the fixed list of pick tables
  QString valueColumn;
  QString initialsColumn;  // empty: the value alone is searched
  bool trimFilter = false;
  bool multiple = false;
  bool freeTagsOnly = false;  // the tag picker offers free tags only
  bool resetOnFill = false;   // colour and brand empty PickedValue at each filling
  bool numbered = true;       // captions "1-value"; the tag picker shows the value alone
  QString backCaption;        // "上一步" when the picker has one
  bool backVisible = true;
  bool autoPopupButton = true;  // "设置自动弹出界面"
  QString closeCaption;         // "关闭", "退出" or none
  bool enterChooses = false;    // the colour picker: Enter in the list chooses
};

class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  PickerDialog(App& app, PickerConfig config, QWidget* parent = nullptr);

  QString PickedValue;
  // The picker that "上一步" shows on top (set by the intake window's chain).
  PickerDialog* previous = nullptr;

  QLineEdit* Edit1 = nullptr;        // the filter box
  QListWidget* ListView1 = nullptr;  // the values
  QPushButton* showAll = nullptr;    // "显示全部"
  QPushButton* okButton = nullptr;   // "确定" of the multiple-choice pickers
  QPushButton* backButton = nullptr;
  QPushButton* autoPopup = nullptr;
  QPushButton* closeButton = nullptr;

  const PickerConfig& config() const { return config_; }
  // Refills the list for the filter text (what a change of the filter box does).
  void Edit1Change();
  // Lists the given values instead (the category picker's choice fills the item picker).
  void fillWith(const QStringList& values);

 protected:
  void showEvent(QShowEvent* e) override;
  // What a single choice does besides PickedValue (the category picker fills the item picker).
  virtual void chosen(const QString& /*value*/) {}
  App& app() const { return app_; }
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ListView1Click(QListWidgetItem* item);
  // A single choice: PickedValue, the picker's own step, close.
  void choose(const QListWidgetItem* item);
  void confirmTicks();
  void openAutoPopupSettings();
  static QString valueOf(const QListWidgetItem* item);

  App& app_;
  PickerConfig config_;
};

// Picks item (服装类型).
class Tdanxuanleixing : public PickerDialog {
  Q_OBJECT
 public:
  explicit Tdanxuanleixing(App& app, QWidget* parent = nullptr);
};

// Picks service category; the choice fills the item picker with the items of that category.
class Tdanxuanxiangmu : public PickerDialog {
  Q_OBJECT
 public:
  explicit Tdanxuanxiangmu(App& app, QWidget* parent = nullptr);

 protected:
  void chosen(const QString& value) override;
};

// Picks colour.
class Tyanse : public PickerDialog {
  Q_OBJECT
 public:
  explicit Tyanse(App& app, QWidget* parent = nullptr);
};

// Picks brand.
class Tpinpai : public PickerDialog {
  Q_OBJECT
 public:
  explicit Tpinpai(App& app, QWidget* parent = nullptr);
};

// Picks remarks, several at once.
class Txiaci : public PickerDialog {
  Q_OBJECT
 public:
  explicit Txiaci(App& app, QWidget* parent = nullptr);
};

// Picks accessories, several at once.
class Tduoxuanfujian : public PickerDialog {
  Q_OBJECT
 public:
  explicit Tduoxuanfujian(App& app, QWidget* parent = nullptr);
};

// Picks a free tag.
class Txuanxiepai : public PickerDialog {
  Q_OBJECT
 public:
  explicit Txuanxiepai(App& app, QWidget* parent = nullptr);
};

}  // namespace yl
