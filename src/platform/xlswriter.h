#pragma once
// Excel 97 workbooks written without Excel: the grid export's .xls files and the sheets the
// member and price-list imports read. The file is a BIFF8 workbook (strings in a shared
// table as UTF-16, so Chinese survives any code page) inside an OLE2 compound file, which is
// what spreadsheet programs and the import reader expect of an .xls file.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace yl {

struct XlsSheet {
  // At most 31 characters, none of []:*?/\ ; unique within the workbook (any letter case).
  QString name;
  // Cells row by row. Numeric values become number cells; a null or invalid value or empty
  // text leaves the cell empty; anything else is written as its text.
  std::vector<std::vector<QVariant>> rows;
  // Column widths in screen pixels, first column first; columns not listed keep the default.
  std::vector<int> columnWidths;
};

// Limits of the format: rows and columns per sheet, UTF-16 units per text cell (longer text
// is cut, never inside a character beyond U+FFFF, which takes two).
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;
inline constexpr int kXlsMaxTextLength = 32767;

// The bytes of the .xls file; nullopt with `error` set when the sheets do not fit the format.
std::optional<QByteArray> xlsWorkbook(const std::vector<XlsSheet>& sheets, QString* error = nullptr);

// Writes the workbook to `file` in one piece (an existing file stays whole on failure).
bool writeXls(const QString& file, const std::vector<XlsSheet>& sheets, QString* error = nullptr);

}  // namespace yl
