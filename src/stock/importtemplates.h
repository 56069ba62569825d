#pragma once
// The template workbooks beside the program: each holds one sheet "sheet1" whose first row
// is exactly the headings its import requires.
#include <QString>
#include <QStringList>

namespace yl {

// Headings of the price-list import, in the template's order.
QStringList priceListImportHeadings();
// Headings of the stored-value and the count-card member imports.
QStringList storedValueMemberImportHeadings();
QStringList countCardMemberImportHeadings();

// Writes 服务项目.xls, 储值会员档案.xls and 计次会员档案.xls into `folder`; false with
// `error` when one could not be written.
bool writeImportTemplates(const QString& folder, QString* error = nullptr);

}  // namespace yl
