#pragma once
// Price-list import from an Excel 97-2003 workbook.
#include <QDialog>

namespace yl {

class App;

class Tdaoru1 : public QDialog {
  Q_OBJECT
 public:
  explicit Tdaoru1(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("批量导入服务项目/价格"); }

  // Result: items were added.
  bool Imported = false;

 private:
  App& app_;
};

}  // namespace yl
