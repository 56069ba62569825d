#pragma once
// The Excel import shared by the price-list and the member imports (each gives its ImportSpec). One sheet is
// read with its first row as headings; then, before anything is written:
//  1. every required heading must be there;
//  2. no key may appear twice in the sheet (rows with an empty key are left out);
//  3. no key of a row that will be imported may exist in the shop already;
//  4. every number cell of a row that will be imported must be a number (a boolean or an
//     error value such as #N/A is none), and no cell it reads may hold an error value or
//     half of a character (a lone UTF-16 surrogate, which the database cannot keep as it is).
// A key or skip cell holding an error value refuses the import before anything else, naming
// the line: what the row would be cannot be told.
// Only then are all rows inserted, in one transaction: an import is all or nothing. A row
// whose skip column is empty is neither checked against the shop nor imported.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "core/sql.h"
#include "platform/xlsreader.h"

namespace yl {

// A cell that should hold a number and does not; the text names the line and the heading.
class ImportCellError : public std::runtime_error {
 public:
  explicit ImportCellError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// One sheet row as an import reads it.
class ImportRow {
 public:
  ImportRow(const XlsTable& sheet, int row) : sheet_(sheet), row_(row) {}
  // The cell as text, "" (not a null text) when empty; throws ImportCellError when it holds
  // an error value.
  QString text(const QString& heading) const;
  QString trimmed(const QString& heading) const;
  // The cell as a number; `empty` when blank; throws ImportCellError when it is no number.
  // Uses, points and discounts keep their decimals.
  double number(const QString& heading, double empty) const;
  // An amount of money: number() rounded to the fen, as every amount is stored.
  double money(const QString& heading, double empty) const;
  int line() const { return row_ + 2; }  // as the spreadsheet numbers it

 private:
  const XlsTable& sheet_;
  int row_;
};

struct ImportSpec {
  QStringList headings;  // all required
  QString keyHeading;    // checked for duplicates: 快捷编号, 会员卡号
  QString skipHeading;   // a row with this cell empty is not imported
  // The look-up of a key already in the shop, its one value the key ("select 1 from … = ?").
  QString existingKeySql;
  // Texts around the list of offending keys (each key followed by "。").
  QString duplicateBefore, duplicateAfter;
  QString existingBefore, existingAfter;
  // Further places a key must not be found in, each refused with its own texts (the member
  // imports: a card number reported lost).
  struct KeyRefusal {
    QString lookupSql;  // as existingKeySql
    QString before, after;
  };
  std::vector<KeyRefusal> refusedKeys = {};
  QString success;                                    // the notice after the commit
  QString insertSql;                                  // one bound insert per imported row
  std::function<Values(const ImportRow&)> rowValues;  // may throw ImportCellError
};

struct ImportOutcome {
  bool imported = false;
  QString refusal;  // the message when not imported
  int rows = 0;     // rows inserted
};

// Runs the checks and, when all pass, the inserts in one transaction; the keys are looked up
// inside it, so a key another window took meanwhile is refused too. Throws XlsError for a
// missing heading and DbError when the database fails (nothing is left inserted then).
ImportOutcome runExcelImport(const QSqlDatabase& db, const XlsTable& sheet, const ImportSpec& spec);

// A template workbook for an import: one sheet "sheet1" whose first row is exactly the
// headings the import requires; false with `error` when it could not be written.
bool writeImportTemplate(const QString& file, const QStringList& headings, QString* error = nullptr);

}  // namespace yl
