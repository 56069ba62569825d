#pragma once
// The template workbooks beside the program, one per Excel import: 服务项目.xls (the price
// list), 储值会员档案.xls and 计次会员档案.xls (the members).
#include <QString>

namespace yl {

// Writes the three templates into `folder`; false with `error` when one could not be written.
bool writeImportTemplates(const QString& folder, QString* error = nullptr);

}  // namespace yl
