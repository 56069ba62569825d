/*
 * Reads an .xls workbook through freexl into plain structures. ReadBook holds the workbook's BIFF
 * version, code page, shared-string count and one ReadSheet per worksheet, each a grid of
 * QVariants sized by the sheet's dimensions. readXls opens the file and reads the info values,
 * then selects each worksheet in turn and reads every cell. The first freexl error is kept in
 * ReadBook::error. A failure naming, selecting or sizing a sheet ends the sheet loop, so a failed
 * book may hold fewer sheets.
 */
#pragma once
// Reads an .xls file back through freexl, the reader the tests trust to judge a workbook.
#include <freexl.h>

#include <QString>
#include <QVariant>
#include <vector>

namespace yl::test {

struct ReadSheet {
  QString name;
  unsigned rows = 0;
  unsigned columns = 0;
  std::vector<std::vector<QVariant>> cells;  // text as QString, numbers as double, empty invalid
};

struct ReadBook {
  // Later failures do not overwrite it, so it keeps the first cause.
  int error = FREEXL_OK;  // the first freexl error met
  unsigned biffVersion = 0;
  unsigned codepage = 0;
  unsigned strings = 0;
  std::vector<ReadSheet> sheets;
};

inline ReadBook readXls(const QString& file) {
  ReadBook book;
  const void* h = nullptr;
  // Records a code only while no error is kept, and returns true for any failing code so that
  // callers can break on it.
  auto fail = [&](int rc) {
    if (book.error == FREEXL_OK) book.error = rc;
    return rc != FREEXL_OK;
  };
  // If the open reports success but gives no handle, FREEXL_NULL_HANDLE is recorded as the cause.
  if (fail(freexl_open(file.toUtf8().constData(), &h)) || !h) {
    if (book.error == FREEXL_OK) book.error = FREEXL_NULL_HANDLE;
    freexl_close(h);
    return book;
  }
  unsigned count = 0;
  fail(freexl_get_info(h, FREEXL_BIFF_VERSION, &book.biffVersion));
  fail(freexl_get_info(h, FREEXL_BIFF_CODEPAGE, &book.codepage));
  fail(freexl_get_info(h, FREEXL_BIFF_STRING_COUNT, &book.strings));
  // A failed info call is recorded but reading goes on. If the sheet count fails, count stays 0
  // and no sheets are read.
  fail(freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count));
  for (unsigned s = 0; s < count; ++s) {
    ReadSheet sheet;
    const char* name = nullptr;
    // Breaking here drops the sheet being built, since it is never pushed.
    if (fail(freexl_get_worksheet_name(h, static_cast<unsigned short>(s), &name))) break;
    sheet.name = QString::fromUtf8(name);
    if (fail(freexl_select_active_worksheet(h, static_cast<unsigned short>(s)))) break;
    unsigned short cols = 0;
    if (fail(freexl_worksheet_dimensions(h, &sheet.rows, &cols))) break;
    sheet.columns = cols;
    // Every cell starts invalid, so blank cells and cells that were not read stay invalid.
    sheet.cells.assign(sheet.rows, std::vector<QVariant>(cols));
    for (unsigned r = 0; r < sheet.rows; ++r)
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue v;
        // This break leaves only the column loop, so a failing cell ends its row and the next row
        // is still read.
        if (fail(freexl_get_cell_value(h, r, c, &v))) break;
        QVariant& out = sheet.cells[r][c];
        switch (v.type) {
          case FREEXL_CELL_INT:
            // Integers are stored as doubles, so both numeric kinds compare alike.
            out = static_cast<double>(v.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            out = v.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            out = QString::fromUtf8(v.value.text_value);
            break;
          // Other cell types leave the cell invalid.
          default:
            break;
        }
      }
    book.sheets.push_back(std::move(sheet));
  }
  freexl_close(h);
  return book;
}

}  // namespace yl::test
