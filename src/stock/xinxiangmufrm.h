#pragma once
// New price-list item: stays open after each save so the next item can be typed at once.
#include <QDialog>

#include "stock/itemfields.h"

namespace yl {

class App;

class Txinxiangmu : public QDialog {
  Q_OBJECT
 public:
  explicit Txinxiangmu(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("新增服务项目-物品名称-价格"); }

  ItemFields fields;

 public slots:
  void BitBtn1Click();  // 保存

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
