#include "platform/xlswriter.h"

#include <QHash>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/characters.h"
#include "core/filewrite.h"
#include "core/values.h"

namespace yl {

namespace {

// ---- little-endian building blocks -------------------------------------------------------

void put8(QByteArray& b, quint8 v) {
  b.append(static_cast<char>(v));
}
void put16(QByteArray& b, quint16 v) {
  char d[2];
  qToLittleEndian(v, d);
  b.append(d, 2);
}
void put32(QByteArray& b, quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  b.append(d, 4);
}
void putDouble(QByteArray& b, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  char d[8];
  qToLittleEndian(bits, d);
  b.append(d, 8);
}
void patch32(QByteArray& b, qsizetype at, quint32 v) {
  qToLittleEndian(v, b.data() + at);
}
void putUtf16(QByteArray& b, QStringView s) {
  for (const QChar c : s) put16(b, c.unicode());
}

// ---- BIFF8 records -----------------------------------------------------------------------

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D, kDateMode = 0x0022,
                  kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kSst = 0x00FC,
                  kContinue = 0x003C, kExtSst = 0x00FF, kDimensions = 0x0200, kWindow2 = 0x023E,
                  kColInfo = 0x007D, kLabelSst = 0x00FD, kNumber = 0x0203, kTabId = 0x013D;
// Largest record body BIFF8 allows; longer data goes on in CONTINUE records.
constexpr int kMaxRecordData = 8224;
constexpr quint16 kDefaultCellXf = 15;  // the first cell format after the 15 style formats

void record(QByteArray& out, quint16 type, const QByteArray& data) {
  put16(out, type);
  put16(out, static_cast<quint16>(data.size()));
  out.append(data);
}

QByteArray bof(quint16 kind) {
  QByteArray d;
  put16(d, 0x0600);  // BIFF8
  put16(d, kind);    // 0x0005 workbook globals, 0x0010 worksheet
  put16(d, 0x0DBB);  // build
  put16(d, 0x07CC);  // year
  put32(d, 0);       // file history
  put32(d, 0x0006);  // lowest version that can read it
  return d;
}

QByteArray u16(quint16 v) {
  QByteArray d;
  put16(d, v);
  return d;
}

// A short unicode string (one-byte length), always stored as UTF-16.
void putShortString(QByteArray& d, const QString& s) {
  put8(d, static_cast<quint8>(s.size()));
  put8(d, 0x01);
  putUtf16(d, s);
}

QByteArray font() {
  QByteArray d;
  put16(d, 220);     // 11 pt, in twentieths of a point
  put16(d, 0);       // no italic, strike-out
  put16(d, 0x7FFF);  // window text colour
  put16(d, 400);     // normal weight
  put16(d, 0);       // no super/subscript
  put8(d, 0);        // no underline
  put8(d, 0);        // family
  put8(d, 134);      // GB2312 character set
  put8(d, 0);
  putShortString(d, QStringLiteral("宋体"));
  return d;
}

QByteArray xf(bool style) {
  QByteArray d;
  put16(d, 0);                        // font 0
  put16(d, 0);                        // "General" number format
  put16(d, style ? 0xFFF5 : 0x0001);  // locked; style formats have no parent
  put8(d, 0x20);                      // general alignment, bottom
  put8(d, 0);                         // no rotation
  put8(d, 0);                         // no indent
  put8(d, style ? 0xF4 : 0x00);       // which attributes the format sets
  put32(d, 0);                        // no borders
  put32(d, 0);
  put16(d, 0x20C0);  // automatic pattern colours
  return d;
}

QByteArray window1() {
  QByteArray d;
  put16(d, 0x01E0);
  put16(d, 0x005A);
  put16(d, 0x3FCF);
  put16(d, 0x2A4E);
  put16(d, 0x0038);  // horizontal and vertical scroll bars, sheet tabs
  put16(d, 0);       // active sheet
  put16(d, 0);       // first visible tab
  put16(d, 1);       // selected sheets
  put16(d, 0x0258);  // tab bar width
  return d;
}

// ---- shared string table -----------------------------------------------------------------

struct StringTable {
  QStringList strings;
  QHash<QString, quint32> index;
  quint32 references = 0;

  quint32 add(const QString& s) {
    ++references;
    auto it = index.constFind(s);
    if (it != index.constEnd()) return *it;
    const auto i = static_cast<quint32>(strings.size());
    strings << s;
    index.insert(s, i);
    return i;
  }
};

// Writes SST and its CONTINUE records at the end of `out` (whose size is the stream offset),
// then EXTSST, the index into it that Excel keeps for fast lookup. A string's header is never
// split; when its characters run over a record, the next CONTINUE starts with the flag byte
// of the rest of the characters.
void writeStringTable(QByteArray& out, const StringTable& table) {
  const auto count = static_cast<quint32>(table.strings.size());
  const quint32 perBucket = std::max<quint32>(8, (count + 127) / 128);
  struct Bucket {
    quint32 streamPos;
    quint16 recordOffset;
  };
  std::vector<Bucket> buckets;

  QByteArray body;
  put32(body, table.references);
  put32(body, count);
  quint16 type = kSst;
  auto flush = [&] {
    record(out, type, body);
    body.clear();
    type = kContinue;
  };

  for (quint32 i = 0; i < count; ++i) {
    const QString& s = table.strings[static_cast<qsizetype>(i)];
    if (body.size() + 3 + (s.isEmpty() ? 0 : 2) > kMaxRecordData) flush();
    if (i % perBucket == 0) {
      const auto offsetInRecord = static_cast<quint32>(4 + body.size());
      buckets.push_back(
          {static_cast<quint32>(out.size()) + offsetInRecord, static_cast<quint16>(offsetInRecord)});
    }
    put16(body, static_cast<quint16>(s.size()));
    put8(body, 0x01);  // UTF-16 characters
    qsizetype done = 0;
    while (done < s.size()) {
      const qsizetype room = (kMaxRecordData - body.size()) / 2;
      if (room == 0) {
        flush();
        put8(body, 0x01);
        continue;
      }
      const qsizetype n = std::min(room, s.size() - done);
      putUtf16(body, QStringView(s).mid(done, n));
      done += n;
    }
  }
  flush();

  QByteArray ext;
  put16(ext, static_cast<quint16>(perBucket));
  for (const Bucket& b : buckets) {
    put32(ext, b.streamPos);
    put16(ext, b.recordOffset);
    put16(ext, 0);
  }
  record(out, kExtSst, ext);
}

QByteArray worksheet(const XlsSheet& sheet, bool selected, StringTable& strings) {
  QByteArray out;
  record(out, kBof, bof(0x0010));

  for (size_t c = 0; c < sheet.columnWidths.size(); ++c) {
    const int px = std::max(0, sheet.columnWidths[c]);
    QByteArray d;
    put16(d, static_cast<quint16>(c));
    put16(d, static_cast<quint16>(c));
    // Width in 1/256 of a character; one character of the default font is about 7 pixels.
    put16(d, static_cast<quint16>(std::min(255 * 256, px * 256 / 7)));
    put16(d, kDefaultCellXf);
    put16(d, 0);
    put16(d, 0);
    record(out, kColInfo, d);
  }

  size_t columns = 0;
  for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
  QByteArray dim;
  put32(dim, 0);
  put32(dim, static_cast<quint32>(columns ? sheet.rows.size() : 0));
  put16(dim, 0);
  put16(dim, static_cast<quint16>(columns));
  put16(dim, 0);
  record(out, kDimensions, dim);

  for (size_t r = 0; r < sheet.rows.size(); ++r) {
    const auto& row = sheet.rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const QVariant& v = row[c];
      if (isBlankValue(v)) continue;
      QByteArray d;
      put16(d, static_cast<quint16>(r));
      put16(d, static_cast<quint16>(c));
      put16(d, kDefaultCellXf);
      if (isNumericValue(v) && std::isfinite(v.toDouble())) {
        putDouble(d, v.toDouble());
        record(out, kNumber, d);
      } else {
        put32(d, strings.add(leftWithinUnits(v.toString(), kXlsMaxTextLength)));
        record(out, kLabelSst, d);
      }
    }
  }

  QByteArray w2;
  put16(w2, selected ? 0x06B6 : 0x00B6);  // grid lines, headings, zeros; the first sheet is shown
  put16(w2, 0);
  put16(w2, 0);
  put16(w2, 64);  // heading colour: automatic
  put16(w2, 0);
  put16(w2, 0);
  put16(w2, 0);
  put32(w2, 0);
  record(out, kWindow2, w2);
  record(out, kEof, {});
  return out;
}

std::optional<QString> checkSheets(const std::vector<XlsSheet>& sheets) {
  if (sheets.empty()) return QStringLiteral("工作簿没有工作表");
  QSet<QString> names;
  static const QString forbidden = QStringLiteral("[]:*?/\\");
  for (const XlsSheet& s : sheets) {
    if (s.name.isEmpty() || s.name.size() > 31 ||
        std::any_of(s.name.begin(), s.name.end(), [](QChar c) { return forbidden.contains(c); }))
      return QStringLiteral("工作表名称“%1”不能用于Excel表格").arg(s.name);
    if (names.contains(s.name.toLower())) return QStringLiteral("工作表名称“%1”重复").arg(s.name);
    names.insert(s.name.toLower());
    if (s.rows.size() > static_cast<size_t>(kXlsMaxRows))
      return QStringLiteral("数据超过Excel表格的行数上限（%1行）").arg(kXlsMaxRows);
    for (const auto& row : s.rows)
      if (row.size() > static_cast<size_t>(kXlsMaxColumns))
        return QStringLiteral("数据超过Excel表格的列数上限（%1列）").arg(kXlsMaxColumns);
    if (s.columnWidths.size() > static_cast<size_t>(kXlsMaxColumns))
      return QStringLiteral("数据超过Excel表格的列数上限（%1列）").arg(kXlsMaxColumns);
  }
  return std::nullopt;
}

QByteArray workbookStream(const std::vector<XlsSheet>& sheets) {
  StringTable strings;
  std::vector<QByteArray> sheetStreams;
  for (size_t i = 0; i < sheets.size(); ++i) sheetStreams.push_back(worksheet(sheets[i], i == 0, strings));

  QByteArray g;
  record(g, kBof, bof(0x0005));
  record(g, kCodepage, u16(1200));  // UTF-16
  QByteArray tabs;
  for (size_t i = 0; i < sheets.size(); ++i) put16(tabs, static_cast<quint16>(i + 1));
  record(g, kTabId, tabs);
  record(g, kWindow1, window1());
  record(g, kDateMode, u16(0));
  // Font index 4 does not exist in BIFF; four fonts cover indexes 0-3.
  for (int i = 0; i < 4; ++i) record(g, kFont, font());
  for (int i = 0; i < 15; ++i) record(g, kXf, xf(true));
  record(g, kXf, xf(false));
  QByteArray style;
  put16(style, 0x8000);  // built-in style on format 0
  put8(style, 0);        // "Normal"
  put8(style, 0xFF);
  record(g, kStyle, style);

  std::vector<qsizetype> sheetOffsetAt;
  for (const XlsSheet& s : sheets) {
    QByteArray d;
    sheetOffsetAt.push_back(g.size() + 4);
    put32(d, 0);  // patched below
    put8(d, 0);   // visible
    put8(d, 0);   // worksheet
    putShortString(d, s.name);
    record(g, kBoundSheet, d);
  }
  writeStringTable(g, strings);
  record(g, kEof, {});

  quint32 pos = static_cast<quint32>(g.size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    patch32(g, sheetOffsetAt[i], pos);
    pos += static_cast<quint32>(sheetStreams[i].size());
  }
  for (const QByteArray& s : sheetStreams) g.append(s);
  return g;
}

// ---- OLE2 compound file ------------------------------------------------------------------

constexpr int kSector = 512;
constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                  kDifSect = 0xFFFFFFFC, kNoStream = 0xFFFFFFFF;
constexpr int kHeaderDifat = 109;  // FAT sector numbers kept in the header
constexpr int kEntriesPerSector = kSector / 4;
// Streams shorter than this would belong in the mini stream; the workbook is padded instead.
constexpr int kMiniStreamCutoff = 4096;

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
  QByteArray e;
  QByteArray n;
  putUtf16(n, name);
  if (!name.isEmpty()) put16(n, 0);
  n.resize(64, '\0');
  e.append(n);
  put16(e, static_cast<quint16>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
  put8(e, type);
  put8(e, 1);  // black
  put32(e, kNoStream);
  put32(e, kNoStream);
  put32(e, child);
  e.append(QByteArray(16 + 4 + 8 + 8, '\0'));  // class id, state, times
  put32(e, start);
  put32(e, size);
  put32(e, 0);
  return e;
}

QByteArray compoundFile(QByteArray stream) {
  if (stream.size() < kMiniStreamCutoff) stream.resize(kMiniStreamCutoff, '\0');
  const auto streamSize = static_cast<quint32>(stream.size());
  const quint32 streamSectors = (streamSize + kSector - 1) / kSector;
  stream.resize(static_cast<qsizetype>(streamSectors) * kSector, '\0');

  // Sectors: workbook stream, one directory sector, the FAT, then DIFAT sectors once the FAT
  // outgrows the header's 109 entries.
  quint32 fatSectors = 1, difatSectors = 0;
  for (;;) {
    const quint32 total = streamSectors + 1 + fatSectors + difatSectors;
    const quint32 needFat = (total + kEntriesPerSector - 1) / kEntriesPerSector;
    const quint32 needDifat = needFat > kHeaderDifat
                                  ? (needFat - kHeaderDifat + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                                  : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const quint32 dirSector = streamSectors;
  const quint32 firstFat = dirSector + 1;
  const quint32 firstDifat = firstFat + fatSectors;

  std::vector<quint32> fat(static_cast<size_t>(fatSectors) * kEntriesPerSector, kFreeSect);
  for (quint32 i = 0; i < streamSectors; ++i) fat[i] = i + 1 < streamSectors ? i + 1 : kEndOfChain;
  fat[dirSector] = kEndOfChain;
  for (quint32 i = 0; i < fatSectors; ++i) fat[firstFat + i] = kFatSect;
  for (quint32 i = 0; i < difatSectors; ++i) fat[firstDifat + i] = kDifSect;

  QByteArray out;
  out.reserve(static_cast<qsizetype>(1 + streamSectors + 1 + fatSectors + difatSectors) * kSector);
  out.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  out.append(QByteArray(16, '\0'));
  put16(out, 0x003E);  // minor version
  put16(out, 0x0003);  // version 3: 512-byte sectors
  put16(out, 0xFFFE);  // little-endian
  put16(out, 9);       // sector size 2^9
  put16(out, 6);       // mini sector size 2^6
  out.append(QByteArray(6, '\0'));
  put32(out, 0);  // directory sectors (always 0 in version 3)
  put32(out, fatSectors);
  put32(out, dirSector);
  put32(out, 0);  // transactions
  put32(out, kMiniStreamCutoff);
  put32(out, kEndOfChain);  // no mini FAT
  put32(out, 0);
  put32(out, difatSectors ? firstDifat : kEndOfChain);
  put32(out, difatSectors);
  for (quint32 i = 0; i < kHeaderDifat; ++i) put32(out, i < fatSectors ? firstFat + i : kFreeSect);

  out.append(stream);

  out.append(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
  out.append(directoryEntry(QStringLiteral("Workbook"), 2, kNoStream, 0, streamSize));
  out.append(directoryEntry(QString(), 0, kNoStream, 0, 0));
  out.append(directoryEntry(QString(), 0, kNoStream, 0, 0));

  for (quint32 e : fat) put32(out, e);

  for (quint32 d = 0; d < difatSectors; ++d) {
    for (quint32 i = 0; i < kEntriesPerSector - 1; ++i) {
      const quint32 fatIndex = kHeaderDifat + d * (kEntriesPerSector - 1) + i;
      put32(out, fatIndex < fatSectors ? firstFat + fatIndex : kFreeSect);
    }
    put32(out, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
  }
  return out;
}

}  // namespace

std::optional<QByteArray> xlsWorkbook(const std::vector<XlsSheet>& sheets, QString* error) {
  if (auto problem = checkSheets(sheets)) {
    if (error) *error = *problem;
    return std::nullopt;
  }
  return compoundFile(workbookStream(sheets));
}

bool writeXls(const QString& file, const std::vector<XlsSheet>& sheets, QString* error) {
  const std::optional<QByteArray> bytes = xlsWorkbook(sheets, error);
  if (!bytes) return false;
  return writeFileWhole(file, *bytes, error);
}

}  // namespace yl
