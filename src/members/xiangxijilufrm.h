#pragma once
// The points journal 流水记录: filters by date and by one field, sums, the delete of a row the
// administrator may undo, and the export. Made once, shown modally by the menu.
#include <QDate>
#include <QDialog>

#include "core/sql.h"

class QMenu;

namespace Ui {
class Txiangxijilu;
}

namespace yl {

class App;

class Txiangxijilu : public QDialog {
  Q_OBJECT
 public:
  explicit Txiangxijilu(App& app, QWidget* parent = nullptr);
  ~Txiangxijilu() override;
  static QString caption() { return QStringLiteral("会员积分增减历史记录"); }

  Ui::Txiangxijilu* ui;
  QMenu* PopupMenu1 = nullptr;

 public slots:
  void BitBtn1Click();  // 开始查询
  void BitBtn2Click();  // 删除记录
  void BitBtn3Click();  // EXCEL

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
