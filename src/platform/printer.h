#pragma once
// Where reports and slips go: the default printer without a dialog, or the preview window.
// Tests put a recording printer in its place.
namespace yl {

class Report;

class Printer {
 public:
  virtual ~Printer() = default;
  // Prints `copies` copies on the default printer; false when nothing could be printed.
  virtual bool print(const Report& report, int copies = 1) = 0;
  // Shows the report in the preview window (the operator may print from there).
  virtual bool preview(const Report& report) = 0;
};

}  // namespace yl
