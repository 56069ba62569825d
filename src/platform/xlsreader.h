#pragma once
// Reading Excel 97-2003 workbooks (.xls) through freexl: the member and price-list imports
// read one sheet by name with its first row as headings.
//
//   const XlsTable sheet = readXlsSheet(path, "sheet1");   // throws XlsError
//   const int key = sheet.column("会员卡号");              // throws when the heading is missing
//   for (int r = 0; r < sheet.rowCount(); ++r) sheet.cell(r, "会员姓名");
//
// (The workbook writer's sheet is XlsSheet in platform/xlswriter.h; a sheet read back is an
// XlsTable.)
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace yl {

// A workbook that cannot be read as the import needs it; text() says why in the operator's
// words.
class XlsError : public std::runtime_error {
 public:
  explicit XlsError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// One sheet read for an import: the first row as headings, the rows below as text.
struct XlsTable {
  QString name;          // the sheet's name as the workbook spells it
  QStringList headings;  // the first row, trimmed
  // The rows under the headings, every cell as text: text cells as written (not trimmed),
  // numbers in their short form (12.0 -> "12", 0.35 -> "0.35"), dates "yyyy-mm-dd", empty
  // cells "". Row r is line r + 2 of the sheet as Excel numbers it.
  std::vector<QStringList> rows;

  int rowCount() const { return static_cast<int>(rows.size()); }
  // The index of the heading (trimmed, letter case ignored); -1 when missing.
  int find(const QString& heading) const;
  // The index of the heading; throws XlsError naming it when the sheet has no such column.
  int column(const QString& heading) const;
  // The cell of a row under a heading; "" beyond the row's end. Throws like column().
  QString cell(int row, const QString& heading) const;
  QString cell(int row, int column) const;
};

// Reads the sheet named `sheet` (letter case and surrounding blanks ignored). Throws XlsError
// when the file is missing, is not an Excel 97-2003 workbook (an .xlsx, a text file, a
// damaged or password-protected file) or has no such sheet.
XlsTable readXlsSheet(const QString& file, const QString& sheet);

// ---- the whole workbook as stored, for checking what the writer produced ---------------------

struct XlsBookSheet {
  QString name;
  unsigned rows = 0;
  unsigned columns = 0;
  std::vector<std::vector<QVariant>> cells;  // text as QString, numbers as double, empty invalid
};

struct XlsBook {
  int error = 0;  // the first freexl error met (FREEXL_OK is 0)
  unsigned biffVersion = 0;
  unsigned codepage = 0;
  unsigned strings = 0;
  std::vector<XlsBookSheet> sheets;
};

// Every sheet and cell of the workbook as freexl reads it; never throws.
XlsBook readXlsBook(const QString& file);

}  // namespace yl
