#include "platform/qtprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"
#include "platform/report.h"
#include "platform/reportpreview.h"

namespace yl {

namespace {

void prepare(QPrinter& printer, const Report& report) {
  printer.setFullPage(true);  // the report places everything from the paper's edge
  printer.setDocName(report.title());
}

}  // namespace

bool QtPrinter::print(const Report& report, int copies) {
  if (copies < 1) return true;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  QPrinter printer(info, QPrinter::HighResolution);
  prepare(printer, report);
  printer.setCopyCount(copies);
  return paintReport(report, printer);
}

bool QtPrinter::preview(const Report& report) {
  // Our own preview: Qt's paints every page before it shows one.
  ReportPreview dlg(report, dialogs_);
  dialogs_.exec(dlg);
  return dlg.pageCount() > 0;
}

}  // namespace yl
