#pragma once
// Help picture: where a workbook shows its sheet names. Made once and kept; the import
// windows show it modally.
#include <QDialog>

class QLabel;

namespace yl {

class App;

class Tgongzuobiao : public QDialog {
  Q_OBJECT
 public:
  explicit Tgongzuobiao(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("什么是工作表名？"); }

  QLabel* Label1 = nullptr;  // the text above the picture
  QLabel* Image1 = nullptr;  // the picture
};

}  // namespace yl
