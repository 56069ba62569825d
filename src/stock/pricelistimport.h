#pragma once
// The price-list import into 服装类型, from a workbook laid out like 服务项目.xls.
#include <QStringList>

#include "platform/excelimport.h"

namespace yl {

// Headings of the price-list import, in the template's order.
QStringList priceListImportHeadings();
ImportSpec priceListImportSpec();

}  // namespace yl
