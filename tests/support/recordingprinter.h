#pragma once
// A printer for tests: keeps every print and preview with its report, and renders a
// report to an image or a PDF file so a test can look at what would come out.
#include <QImage>
#include <QStringList>
#include <vector>

#include "platform/printer.h"
#include "platform/report.h"

namespace yl::test {

struct PrintJob {
  enum Kind { Print, Preview } kind;
  int copies = 1;
  Report report;
};

class RecordingPrinter : public Printer {
 public:
  bool print(const Report& report, int copies = 1) override;
  bool preview(const Report& report) override;

  // False makes the printer behave as if none were installed: print() fails.
  bool available = true;

  const std::vector<PrintJob>& jobs() const { return jobs_; }
  const PrintJob& job(size_t i) const { return jobs_.at(i); }
  int printedCopies() const;  // copies sent to the printer over all print jobs
  int previews() const;
  void clear() { jobs_.clear(); }

  // What job `i` prints, and its first page as a picture.
  QStringList texts(size_t i) const { return job(i).report.texts(); }
  QImage image(size_t i, int page = 0, int dpi = 203) const;
  bool pdf(size_t i, const QString& file) const;

 private:
  std::vector<PrintJob> jobs_;
};

// The text a PDF written by the report engine shows, page by page: its content streams
// decoded through the fonts' character maps. Enough to read back what was printed.
QString pdfText(const QString& file);

}  // namespace yl::test
