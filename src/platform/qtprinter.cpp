#include "platform/qtprinter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/dialogs.h"
#include "platform/report.h"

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
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  QPrinter printer(QPrinter::HighResolution);
  if (!info.isNull()) printer.setPrinterName(info.printerName());
  prepare(printer, report);
  QPrintPreviewDialog dlg(&printer);
  dlg.setWindowTitle(report.title());
  bool painted = true;
  QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                   [&report, &painted](QPrinter* p) { painted = paintReport(report, *p) && painted; });
  dialogs_.exec(dlg);
  return painted;
}

}  // namespace yl
