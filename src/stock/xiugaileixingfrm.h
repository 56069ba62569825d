#pragma once
// Edit of one price-list item. Made once and kept: the list sets ItemId and shows it.
#include <QDialog>

#include "stock/itemfields.h"

namespace yl {

class App;

class Txiugaileixing : public QDialog {
  Q_OBJECT
 public:
  explicit Txiugaileixing(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("修改服务项目/物品名称/价格"); }

  // Input: the row to edit (id of 服装类型). Result: whether a change was saved.
  qint64 ItemId = -1;
  bool Saved = false;

  ItemFields fields;

 public slots:
  void BitBtn1Click();  // 保存修改

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void loadItem();

  App& app_;
  QString oldName_;
  QString oldNumber_;
  bool loaded_ = false;  // the item was read when the window opened
};

}  // namespace yl
