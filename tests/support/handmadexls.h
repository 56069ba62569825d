#pragma once
// Workbooks laid out record by record, for layouts of the shared-string table that spreadsheet
// programs write and the program's own writer never does: a text running over from one record
// into the next in another character width, an empty continuation record, rich-text runs or
// phonetic text split by a record's end, counts left at 0.
//
//   const QByteArray table = le32(0) + le32(0) + sstString("会员卡号") + ...;
//   writeFileWhole(file, handMadeWorkbook("sheet1", {table, QByteArray(), rest}, {{0, 1}}));
#include <QByteArray>
#include <QString>
#include <vector>

namespace yl::test {

// A number as little-endian bytes.
QByteArray le16(quint16 v);
QByteArray le32(quint32 v);

// Characters as a BIFF8 string stores them: one byte each (every character below U+0100), or
// two (UTF-16, a character outside the Basic Multilingual Plane taking two).
QByteArray narrowChars(const QString& s);
QByteArray wideChars(const QString& s);

// One whole string of the shared-string table: its length, its option byte and its
// characters, in one byte each when they fit.
QByteArray sstString(const QString& s);

// The .xls file of one sheet named `sheet`. The shared-string table is the SST record with the
// body sstRecords[0] (its two counts included) and one CONTINUE record for each further body,
// written as given (an empty body makes an empty record). `cells` place the strings, row by
// row from the first: in each column the index of a shared string, -1 for no cell.
QByteArray handMadeWorkbook(const QString& sheet, const std::vector<QByteArray>& sstRecords,
                            const std::vector<std::vector<int>>& cells);

}  // namespace yl::test
