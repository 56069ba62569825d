/*
 * Builds .xls files byte by byte for tests: small helpers turn numbers and strings into
 * little-endian and BIFF8 string bytes, record() frames each body, and handMadeWorkbook() lays out
 * the workbook part, the shared-string records and the sheet's cells. It then borrows a compound
 * file made by the program's own writer and puts its stream over the writer's stream.
 */
#include "support/handmadexls.h"

#include <QtEndian>
#include <algorithm>
#include <stdexcept>

#include "platform/xlswriter.h"

namespace yl::test {

QByteArray le16(quint16 v) {
  char d[2];
  qToLittleEndian(v, d);
  return QByteArray(d, 2);
}

QByteArray le32(quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  return QByteArray(d, 4);
}

QByteArray narrowChars(const QString& s) {
  QByteArray out;
  for (QChar c : s) {
    // Throws std::invalid_argument instead of truncating a character above U+00FF.
    if (c.unicode() > 0xFF) throw std::invalid_argument("a character wider than one byte");
    out.append(static_cast<char>(c.unicode()));
  }
  return out;
}

QByteArray wideChars(const QString& s) {
  QByteArray out;
  // Each UTF-16 unit becomes two bytes, so a surrogate pair gives four.
  for (QChar c : s) out.append(le16(c.unicode()));
  return out;
}

QByteArray sstString(const QString& s) {
  // An empty string counts as narrow. Worked example: "ab" gives 02 00, the option byte 00, then
  // 61 62.
  const bool narrow = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0xFF; });
  return le16(static_cast<quint16>(s.size())) + QByteArray(1, narrow ? '\0' : '\1') +
         (narrow ? narrowChars(s) : wideChars(s));
}

namespace {

void record(QByteArray& out, quint16 type, const QByteArray& body) {
  // The length field is 16 bits, so a body must stay under 65536 bytes.
  out += le16(type) + le16(static_cast<quint16>(body.size())) + body;
}

QByteArray bof(quint16 kind) {
  // The second field is `kind`: the caller passes one value before the workbook part and another
  // before the sheet's cells.
  return le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6);
}

}  // namespace

QByteArray handMadeWorkbook(const QString& sheet, const std::vector<QByteArray>& sstRecords,
                            const std::vector<std::vector<int>>& cells) {
  QByteArray stream;
  record(stream, 0x0809, bof(0x0005));
  // Skips the 4-byte record header so this points at the next record's first body field, the
  // le32(0) placeholder.
  const qsizetype sheetOffsetAt = stream.size() + 4;
  record(stream, 0x0085,
         le32(0) + QByteArray(2, '\0') + QByteArray(1, static_cast<char>(sheet.size())) +
             QByteArray(1, '\1') + wideChars(sheet));
  for (size_t i = 0; i < sstRecords.size(); ++i) record(stream, i == 0 ? 0x00FC : 0x003C, sstRecords[i]);
  record(stream, 0x000A, {});
  // Only now is the placeholder's value known: it becomes the offset where the sheet's own records
  // begin, which is the next record.
  stream.replace(sheetOffsetAt, 4, le32(static_cast<quint32>(stream.size())));
  record(stream, 0x0809, bof(0x0010));
  for (size_t r = 0; r < cells.size(); ++r)
    for (size_t c = 0; c < cells[r].size(); ++c)
      if (cells[r][c] >= 0)
        record(stream, 0x00FD,
               le16(static_cast<quint16>(r)) + le16(static_cast<quint16>(c)) + le16(0) +
                   le32(static_cast<quint32>(cells[r][c])));
  record(stream, 0x000A, {});

  // The compound file around it: that of a workbook the program's writer makes with a
  // stream at least as long, the stream's bytes replaced by these and zeros after them.
  QByteArray file = *xlsWorkbook({{QStringLiteral("sheet1"), {{QString(stream.size() / 2 + 1, 'x')}}, {}}});
  // Reads the header's 32-bit field at 0x30 as the directory's first sector. A sector n starts at
  // (n+1)*512, and the stream's size is read from the second 128-byte directory entry.
  const quint32 directorySector = qFromLittleEndian<quint32>(file.constData() + 0x30);
  const qsizetype sizeAt = (qsizetype(directorySector) + 1) * 512 + 128 + 120;
  const auto streamSize = static_cast<qsizetype>(qFromLittleEndian<quint32>(file.constData() + sizeAt));
  if (stream.size() > streamSize) throw std::logic_error("the workbook stream outgrew its place");
  // The stream is taken to start right after the 512-byte header. Zero padding keeps the file and
  // its recorded stream size unchanged.
  file.replace(512, streamSize, stream + QByteArray(streamSize - stream.size(), '\0'));
  return file;
}

}  // namespace yl::test
