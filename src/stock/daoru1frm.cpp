/*
 * Configures an ExcelImportWindow with this window's caption, a three-point instruction text and
 * the price-list import spec; the window itself adds only its object name.
 */
#include "stock/daoru1frm.h"

#include "stock/pricelistimport.h"

namespace yl {

Tdaoru1::Tdaoru1(App& app, QWidget* parent)
    : ExcelImportWindow(
          app, caption(),
          QStringLiteral("1、本功能可以把EXCEL表格里的服务项目、价格、提成等信息批量导入到软件中。\n"
                         "2、EXCEL表格必须按照软件所在目录下的“服务项目.xls”表格的格式填写，"
                         "列标题不能修改，并保存为EXCEL97-2003格式（.xls）。\n"
                         "3、如果导入的数据很多，可能需要几分钟的时间，请耐心等待，"
                         "直到出现导入成功的提示。"),
          priceListImportSpec(), parent) {
  setObjectName(QStringLiteral("Tdaoru1"));
}

}  // namespace yl
