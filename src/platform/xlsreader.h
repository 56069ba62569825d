#pragma once
// Reading Excel 97-2003 workbooks (.xls: BIFF8 records in an OLE2 compound file): the member
// and price-list imports read one sheet by name with its first row as headings.
//
//   const XlsTable sheet = readXlsSheet(path, "sheet1");   // throws XlsError
//   const int key = sheet.column("会员卡号");              // throws when the heading is missing
//   for (int r = 0; r < sheet.rowCount(); ++r) sheet.cell(r, "会员姓名");
//
// Every record is checked against the bytes really there, so a damaged file is refused with a
// message instead of being read past its end, and only the cells present take memory (a stray
// cell at the far corner of a sheet costs one cell, not the sheet's whole extent).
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

// What a cell holds. A formula cell holds the result the spreadsheet last worked out for it.
enum class XlsKind : quint8 { Text, Number, Boolean, Error };

struct XlsCell {
  quint16 column = 0;
  XlsKind kind = XlsKind::Text;
  double number = 0;  // Number: the value; Boolean: 1 or 0
  // The cell as the import reads it: text as written (not trimmed), numbers as a spreadsheet
  // shows them, in their short form with at most 15 significant digits and no exponent (12.0
  // -> "12", 0.35 -> "0.35", 110101199001011234 -> "110101199001011000": no digit the sheet
  // never held), booleans "TRUE"/"FALSE", error values as the sheet shows them ("#N/A",
  // "#DIV/0!"). A number under a date or time format reads as the spreadsheet shows it,
  // whatever its value: a date "yyyy-mm-dd" (Excel's own days of 1900 included:
  // "1900-02-29", "1900-01-00"), a time of day "hh:mm:ss", both for a date and time format, an
  // elapsed time as counted ("36:00:00" under [h]:mm:ss, "720:00" under [mm]:ss).
  QString text;
};

// The cells present in one line of a sheet, by column.
using XlsLine = std::vector<XlsCell>;

// One sheet read for an import: the first row as headings, the rows below.
struct XlsTable {
  QString name;          // the sheet's name as the workbook spells it
  QStringList headings;  // the first row, trimmed
  // The rows under the headings, up to the last row with a cell. Row r is line r + 2 of the
  // sheet as Excel numbers it.
  std::vector<XlsLine> rows;

  int rowCount() const { return static_cast<int>(rows.size()); }
  // The index of the heading (trimmed, letter case ignored); -1 when missing.
  int find(const QString& heading) const;
  // The index of the heading; throws XlsError naming it when the sheet has no such column.
  int column(const QString& heading) const;
  // The cell of a row under a heading as text (see XlsCell); "" for an empty cell. Throws
  // like column().
  QString cell(int row, const QString& heading) const;
  QString cell(int row, int column) const;
  // The cell itself; nullptr when the sheet has nothing there.
  const XlsCell* at(int row, int column) const;
};

// Reads the sheet named `sheet` (letter case and surrounding blanks ignored). The workbook's
// stream may carry the older name "Book". Throws XlsError
// when the file is missing, is not an Excel 97-2003 workbook (an .xlsx, a text file), is
// damaged or encrypted with a password, or has no such sheet.
XlsTable readXlsSheet(const QString& file, const QString& sheet);

// ---- the whole workbook as stored, for checking what the writer produced ---------------------

struct XlsBookSheet {
  QString name;
  unsigned rows = 0;           // one past the last row with a cell
  unsigned columns = 0;        // one past the last column with a cell
  std::vector<XlsLine> lines;  // every row from the first, the cells present
  // The cell as stored: text as QString, numbers as double (dates too), booleans as bool,
  // error values as their text; an empty cell is an invalid QVariant.
  QVariant value(unsigned row, unsigned column) const;
};

struct XlsBook {
  QString error;             // why the workbook could not be read; empty when it was
  unsigned biffVersion = 0;  // 0x0600 for BIFF8
  unsigned codepage = 0;
  unsigned strings = 0;  // different texts in the shared string table
  std::vector<XlsBookSheet> sheets;
};

// Every sheet and cell of the workbook; never throws.
XlsBook readXlsBook(const QString& file);

}  // namespace yl
