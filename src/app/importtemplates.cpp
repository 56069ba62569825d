/*
 * Writes the three Excel import templates into one folder, each with the headings its importer
 * reads.
 */
#include "app/importtemplates.h"

#include <QDir>

#include "members/memberimports.h"
#include "platform/excelimport.h"
#include "stock/pricelistimport.h"

namespace yl {

bool writeImportTemplates(const QString& folder, QString* error) {
  const QDir dir(folder);
  // The && stops at the first failure, so later templates are not attempted and `error` holds that
  // one's reason; files already written stay.
  return writeImportTemplate(dir.filePath(QStringLiteral("服务项目.xls")), priceListImportHeadings(),
                             error) &&
         writeImportTemplate(dir.filePath(QStringLiteral("储值会员档案.xls")),
                             storedValueMemberImportHeadings(), error) &&
         writeImportTemplate(dir.filePath(QStringLiteral("计次会员档案.xls")),
                             countCardMemberImportHeadings(), error);
}

}  // namespace yl
