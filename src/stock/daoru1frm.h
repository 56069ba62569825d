#pragma once
// Price-list import from an Excel 97-2003 workbook laid out like 服务项目.xls. Made per use
// by the price list's 从EXCEL批量导入.
#include "platform/importwindow.h"

namespace yl {

class Tdaoru1 : public ExcelImportWindow {
  Q_OBJECT
 public:
  explicit Tdaoru1(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("批量导入服务项目/价格"); }
};

}  // namespace yl
