#pragma once
// A titled group of radio buttons chosen by index, as the settings windows use them.
// In Designer: a promoted QGroupBox with the string-list property "items".
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace yl {

class RadioGroup : public QGroupBox {
  Q_OBJECT
  Q_PROPERTY(QStringList items READ items WRITE setItems)
  Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
  Q_PROPERTY(int columns READ columns WRITE setColumns)

 public:
  explicit RadioGroup(QWidget* parent = nullptr);

  QStringList items() const { return items_; }
  void setItems(const QStringList& items);
  // The chosen item, -1 when none.
  int itemIndex() const;
  void setItemIndex(int index);
  int columns() const { return columns_; }
  void setColumns(int columns);
  QRadioButton* button(int index) const;

 signals:
  void itemIndexChanged(int index);

 private:
  void rebuild();
  void followFocus();

  QStringList items_;
  int columns_ = 1;
  QButtonGroup* group_;
  QGridLayout* grid_;
};

}  // namespace yl
