#pragma once
// The member imports from Excel 97-2003 workbooks laid out like the templates beside the
// program, "储值会员档案.xls" and "计次会员档案.xls". The card-issue window's menu button
// "批量导入会员档案" opens them (entries "导入储值会员档案", "导入计次会员档案").
#include <QDate>

#include "core/clock.h"
#include "platform/excelimport.h"
#include "platform/importwindow.h"

class QWidget;

namespace yl {

class App;

// Headings of the stored-value and the count-card member imports, in the templates' order.
QStringList storedValueMemberImportHeadings();
QStringList countCardMemberImportHeadings();

// What each import checks and writes; the clock's day (when the rows are read) is the issue
// date of every imported card. The clock must outlive the import description.
ImportSpec storedValueMemberImportSpec(const Clock& clock);
ImportSpec countCardMemberImportSpec(const Clock& clock);

class Tdaoru : public ExcelImportWindow {
  Q_OBJECT
 public:
  explicit Tdaoru(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("批量导入储值会员档案"); }
};

class Tdaorujici : public ExcelImportWindow {
  Q_OBJECT
 public:
  explicit Tdaorujici(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("批量导入计次会员档案"); }
};

// The two entries of the card-issue window's "批量导入会员档案"; true when members came in.
bool openStoredValueMemberImport(App& app);
bool openCountCardMemberImport(App& app);

}  // namespace yl
