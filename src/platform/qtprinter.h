#pragma once
// The real printer: the system's default printer without a print dialog, and the preview
// window shown through the dialogs facade.
#include "platform/printer.h"

namespace yl {

class Dialogs;

class QtPrinter : public Printer {
 public:
  explicit QtPrinter(Dialogs& dialogs) : dialogs_(dialogs) {}

  // False when the system has no default printer or the job could not be started.
  bool print(const Report& report, int copies = 1) override;
  bool preview(const Report& report) override;

 private:
  Dialogs& dialogs_;
};

}  // namespace yl
