#include "platform/xlsreader.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <optional>

#include "core/numbers.h"

namespace yl {

namespace {

// ---- what can go wrong, in the operator's words ---------------------------------------------

QString shownName(const QString& file) {
  return QFileInfo(file).fileName();
}

XlsError notExcel97(const QString& file) {
  return XlsError(QStringLiteral("“%1”不是EXCEL 97-2003格式的表格文件(.xls)，无法导入！"
                                 "请用EXCEL打开该文件，另存为“Excel 97-2003 工作簿(*.xls)”后重新导入。")
                      .arg(shownName(file)));
}

XlsError damaged(const QString& file) {
  return XlsError(QStringLiteral("EXCEL文件“%1”已经损坏，无法读取！"
                                 "请用EXCEL打开该文件检查，另存为“Excel 97-2003 工作簿(*.xls)”后重新导入。")
                      .arg(shownName(file)));
}

XlsError passwordProtected(const QString& file) {
  return XlsError(
      QStringLiteral("EXCEL文件“%1”设置了密码保护，无法读取！请取消密码后重新导入。").arg(shownName(file)));
}

XlsError outOfMemory(const QString& file) {
  return XlsError(QStringLiteral("EXCEL文件“%1”太大，内存不足，无法读取！").arg(shownName(file)));
}

// Thrown inside the reader; readXlsSheet turns each into its message.
struct NotExcel97 {};
struct Damaged {};
struct Encrypted {};

// ---- bytes that are really there ------------------------------------------------------------

quint16 le16(const char* p) {
  return qFromLittleEndian<quint16>(p);
}
quint32 le32(const char* p) {
  return qFromLittleEndian<quint32>(p);
}

// Reads a record body or a run of record bodies (a record and its CONTINUE records) front to
// back. Reading past the end throws Damaged.
class Reader {
 public:
  explicit Reader(std::vector<QByteArrayView> parts) : parts_(std::move(parts)) {}

  bool atEnd() {
    skipEmptyParts();
    return part_ >= parts_.size();
  }
  quint8 u8() {
    skipEmptyParts();
    if (part_ >= parts_.size()) throw Damaged{};
    return static_cast<quint8>(parts_[part_][at_++]);
  }
  quint16 u16() {
    const quint16 lo = u8();
    return static_cast<quint16>(lo | (u8() << 8));
  }
  quint32 u32() {
    const quint32 lo = u16();
    return lo | (static_cast<quint32>(u16()) << 16);
  }
  double f64() {
    quint64 bits = u32();
    bits |= static_cast<quint64>(u32()) << 32;
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void skip(quint64 n) {
    while (n > 0) {
      skipEmptyParts();
      if (part_ >= parts_.size()) throw Damaged{};
      const auto step = std::min<quint64>(n, static_cast<quint64>(parts_[part_].size() - at_));
      at_ += static_cast<qsizetype>(step);
      n -= step;
    }
  }

  // A BIFF8 unicode string of `length` characters after its option byte: characters in one or
  // two bytes each, then rich-text runs and phonetic text, which are passed over. Characters
  // that run over into the next record go on there after that record's own option byte,
  // which may change their width; an empty record between carries no option byte and is
  // passed over. The runs and the phonetic text run over without one. A character cut in half
  // by the end of a record is damage.
  QString string(quint32 length) {
    const quint8 flags = u8();
    quint16 runs = 0;
    quint32 phonetic = 0;
    if (flags & 0x08) runs = u16();
    if (flags & 0x04) phonetic = u32();
    bool wide = flags & 0x01;
    QString s;
    s.reserve(static_cast<qsizetype>(std::min<quint32>(length, 32767)));
    quint32 done = 0;
    while (done < length) {
      if (part_ >= parts_.size()) throw Damaged{};
      if (at_ >= parts_[part_].size()) {
        ++part_;
        at_ = 0;
        skipEmptyParts();
        if (part_ >= parts_.size()) throw Damaged{};
        wide = static_cast<quint8>(parts_[part_][at_++]) & 0x01;
        continue;
      }
      const QByteArrayView here = parts_[part_].sliced(at_);
      const qsizetype width = wide ? 2 : 1;
      const auto n = static_cast<quint32>(std::min<qsizetype>(here.size() / width, length - done));
      if (n == 0) throw Damaged{};
      for (quint32 i = 0; i < n; ++i)
        s += QChar(wide ? le16(here.constData() + 2 * i) : static_cast<quint8>(here[i]));
      at_ += static_cast<qsizetype>(n) * width;
      done += n;
    }
    skip(static_cast<quint64>(runs) * 4);
    skip(phonetic);
    return s;
  }
  QString string16() { return string(u16()); }
  QString string8() { return string(u8()); }

 private:
  void skipEmptyParts() {
    while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
      ++part_;
      at_ = 0;
    }
  }

  std::vector<QByteArrayView> parts_;
  size_t part_ = 0;
  qsizetype at_ = 0;
};

// ---- the OLE2 compound file around the workbook ---------------------------------------------

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSect = 0xFFFFFFFF;

class CompoundFile {
 public:
  explicit CompoundFile(QByteArray bytes) : bytes_(std::move(bytes)) {
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes_.size() < 512 || std::memcmp(bytes_.constData(), signature, 8) != 0) throw NotExcel97{};
    const quint16 shift = le16(bytes_.constData() + 0x1E);
    const quint16 miniShift = le16(bytes_.constData() + 0x20);
    if ((shift != 9 && shift != 12) || miniShift != 6 || le16(bytes_.constData() + 0x1C) != 0xFFFE)
      throw Damaged{};
    sector_ = qsizetype(1) << shift;
    // A last sector cut short reads as if padded, as spreadsheet programs read it.
    if (bytes_.size() % sector_) bytes_.resize(bytes_.size() + sector_ - bytes_.size() % sector_, '\0');
    const char* h = bytes_.constData();
    sectors_ = bytes_.size() <= sector_ ? 0 : static_cast<quint32>((bytes_.size() - sector_) / sector_);
    miniCutoff_ = le32(h + 0x38);

    // The allocation table: the sectors holding it are listed in the header (the first 109)
    // and then in a chain of list sectors.
    const quint32 fatSectors = le32(h + 0x2C);
    if (fatSectors > sectors_) throw Damaged{};
    std::vector<quint32> fatList;
    for (quint32 i = 0; i < 109 && fatList.size() < fatSectors; ++i)
      fatList.push_back(le32(h + 0x4C + 4 * i));
    quint32 difat = le32(h + 0x44);
    const quint32 perSector = static_cast<quint32>(sector_ / 4);
    for (quint32 guard = 0; fatList.size() < fatSectors; ++guard) {
      if (difat >= sectors_ || guard > sectors_) throw Damaged{};
      const char* d = sectorData(difat);
      for (quint32 i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i)
        fatList.push_back(le32(d + 4 * i));
      difat = le32(d + 4 * (perSector - 1));
    }
    fat_.reserve(fatList.size() * perSector);
    for (quint32 s : fatList) {
      if (s >= sectors_) throw Damaged{};
      const char* d = sectorData(s);
      for (quint32 i = 0; i < perSector; ++i) fat_.push_back(le32(d + 4 * i));
    }

    directory_ = chain(le32(h + 0x30), fat_, std::nullopt);
    miniFatStart_ = le32(h + 0x3C);
  }

  // The stream of the workbook: "Workbook" in an Excel 97-2003 file; "Book", the name older
  // Excel versions gave it, when there is no "Workbook" (what it holds decides whether it is
  // read: an Excel 95 workbook in it is refused as not Excel 97-2003).
  QByteArray workbook() const {
    if (auto s = stream(QStringLiteral("Workbook"))) return *s;
    if (auto s = stream(QStringLiteral("Book"))) return *s;
    throw NotExcel97{};
  }

 private:
  // The stream of that name in the root storage; nullopt when there is none.
  std::optional<QByteArray> stream(const QString& wanted) const {
    const qsizetype entries = directory_.size() / 128;
    if (entries == 0) throw Damaged{};
    const char* root = directory_.constData();
    for (qsizetype i = 0; i < entries; ++i) {
      const char* e = directory_.constData() + i * 128;
      const quint16 nameBytes = le16(e + 64);
      if (e[66] != 2 || nameBytes < 2 || nameBytes > 64) continue;
      QString name;
      for (int k = 0; k + 2 < nameBytes; k += 2) name += QChar(le16(e + k));
      if (name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
      const quint32 start = le32(e + 116);
      const quint32 size = le32(e + 120);
      if (size > static_cast<quint64>(bytes_.size())) throw Damaged{};
      if (size >= miniCutoff_) return chain(start, fat_, size);
      // A small stream lies in 64-byte pieces of the root entry's mini stream.
      const QByteArray mini = chain(le32(root + 116), fat_, le32(root + 120));
      const QByteArray miniFatBytes = chain(miniFatStart_, fat_, std::nullopt);
      std::vector<quint32> miniFat(static_cast<size_t>(miniFatBytes.size() / 4));
      for (size_t k = 0; k < miniFat.size(); ++k) miniFat[k] = le32(miniFatBytes.constData() + 4 * k);
      QByteArray out;
      quint32 s = start;
      for (quint32 guard = 0; out.size() < static_cast<qsizetype>(size); ++guard) {
        if (s >= miniFat.size() || guard > miniFat.size() || (qsizetype(s) + 1) * 64 > mini.size())
          throw Damaged{};
        out.append(mini.constData() + qsizetype(s) * 64, 64);
        s = miniFat[s];
      }
      out.truncate(size);
      return out;
    }
    return std::nullopt;
  }

  const char* sectorData(quint32 s) const { return bytes_.constData() + (qsizetype(s) + 1) * sector_; }

  // The sectors of a chain in order, cut to `size` when it is known.
  QByteArray chain(quint32 start, const std::vector<quint32>& table, std::optional<quint32> size) const {
    QByteArray out;
    if (size) out.reserve(*size);
    quint32 s = start;
    for (quint32 guard = 0; s != kEndOfChain; ++guard) {
      if (size && out.size() >= static_cast<qsizetype>(*size)) break;
      if (s == kFreeSect && !size && out.isEmpty()) break;
      if (s >= sectors_ || s >= table.size() || guard > sectors_) throw Damaged{};
      out.append(sectorData(s), sector_);
      s = table[s];
    }
    if (size) {
      if (out.size() < static_cast<qsizetype>(*size)) throw Damaged{};
      out.truncate(*size);
    }
    return out;
  }

  QByteArray bytes_;
  qsizetype sector_ = 512;
  quint32 sectors_ = 0;
  quint32 miniCutoff_ = 4096;
  quint32 miniFatStart_ = kEndOfChain;
  std::vector<quint32> fat_;
  QByteArray directory_;
};

// ---- BIFF8 records ----------------------------------------------------------------------------

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kFilePass = 0x002F, kCodepage = 0x0042,
                  kDateMode = 0x0022, kFormat = 0x041E, kXf = 0x00E0, kBoundSheet = 0x0085, kSst = 0x00FC,
                  kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD, kLabelSst = 0x00FD, kLabel = 0x0204,
                  kRString = 0x00D6, kBoolErr = 0x0205, kFormula = 0x0006, kString = 0x0207;

struct Record {
  quint16 type = 0;
  std::vector<QByteArrayView> parts;  // the body and the bodies of the CONTINUE records after it
  Reader reader() const { return Reader(parts); }
  qsizetype size() const { return parts.empty() ? 0 : parts.front().size(); }
};

// Walks the records of the workbook stream from `pos`.
class Records {
 public:
  Records(const QByteArray& stream, qsizetype pos) : s_(stream), pos_(pos) {}

  // The next record with its CONTINUE records; false at the end of the stream.
  bool next(Record& r) {
    if (pos_ >= s_.size()) return false;
    r.parts.clear();
    r.type = header(r.parts);
    while (pos_ + 4 <= s_.size() && le16(s_.constData() + pos_) == kContinue) header(r.parts);
    return true;
  }

 private:
  quint16 header(std::vector<QByteArrayView>& parts) {
    if (pos_ + 4 > s_.size()) throw Damaged{};
    const char* h = s_.constData() + pos_;
    const quint16 type = le16(h);
    const quint16 length = le16(h + 2);
    if (pos_ + 4 + length > s_.size()) throw Damaged{};
    parts.emplace_back(h + 4, length);
    pos_ += 4 + length;
    return type;
  }

  const QByteArray& s_;
  qsizetype pos_;
};

struct SheetEntry {
  QString name;
  quint32 offset = 0;
};

// How a number format shows a number: as the number, or as a date, a time of day, both, or
// an elapsed time counted in hours ([h]), minutes ([m]) or seconds ([s]).
enum class Shown : quint8 { Number, Date, Time, DateTime, Hours, Minutes, Seconds };

// What a cell format shows: by format index.
struct Globals {
  unsigned codepage = 0;
  bool date1904 = false;
  QStringList strings;
  std::vector<Shown> xfShown;  // by cell format index
  std::vector<SheetEntry> sheets;
};

// The built-in formats Excel writes no FORMAT record for (those of a Chinese Excel at 27-36
// and 50-58: 年月日 dates, 时分秒 times).
Shown builtInShown(quint16 index) {
  if ((index >= 14 && index <= 17) || (index >= 27 && index <= 31) || index == 36 ||
      (index >= 50 && index <= 54) || index == 57 || index == 58)
    return Shown::Date;
  if ((index >= 18 && index <= 21) || (index >= 32 && index <= 35) || index == 45 || index == 47 ||
      index == 55 || index == 56)
    return Shown::Time;
  if (index == 22) return Shown::DateTime;
  if (index == 46) return Shown::Hours;
  return Shown::Number;
}

// What a format code shows, read from its first section (that of positive numbers) outside
// quoted text, escaped characters and brackets: y and d are a date, h and s a time of day, m a
// minute right after h or before s and a month otherwise, AM/PM (上午/下午) a time; [h], [m]
// or [s] make it an elapsed time.
Shown codeShown(const QString& f) {
  bool date = false, time = false;
  Shown elapsed = Shown::Number;
  QString codes;  // the y, m, d, h, s letters in order, one per run
  for (qsizetype i = 0; i < f.size(); ++i) {
    const QChar c = f[i];
    if (c == QLatin1Char(';')) break;
    if (c == QLatin1Char('"')) {
      while (++i < f.size() && f[i] != QLatin1Char('"')) {
      }
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;  // the next character is shown as it is or only pads
    } else if (c == QLatin1Char('[')) {
      const qsizetype end = f.indexOf(QLatin1Char(']'), i);
      if (end < 0) break;
      const QString inside = f.mid(i + 1, end - i - 1).toLower();
      i = end;
      if (elapsed != Shown::Number || inside.isEmpty()) continue;
      if (inside.count(QLatin1Char('h')) == inside.size()) elapsed = Shown::Hours;
      if (inside.count(QLatin1Char('m')) == inside.size()) elapsed = Shown::Minutes;
      if (inside.count(QLatin1Char('s')) == inside.size()) elapsed = Shown::Seconds;
    } else if (f.mid(i, 5).compare(QStringLiteral("AM/PM"), Qt::CaseInsensitive) == 0) {
      time = true;
      i += 4;
    } else if (f.mid(i, 3).compare(QStringLiteral("A/P"), Qt::CaseInsensitive) == 0) {
      time = true;
      i += 2;
    } else if (f.mid(i, 5) == QStringLiteral("上午/下午")) {
      time = true;
      i += 4;
    } else {
      const QChar l = c.toLower();
      if (QStringLiteral("ymdhs").contains(l) &&
          (codes.isEmpty() || codes.back() != l || f[i - 1].toLower() != l))
        codes += l;
    }
  }
  for (qsizetype k = 0; k < codes.size(); ++k) {
    const QChar l = codes[k];
    if (l == QLatin1Char('y') || l == QLatin1Char('d')) {
      date = true;
    } else if (l == QLatin1Char('h') || l == QLatin1Char('s')) {
      time = true;
    } else {  // m
      const bool minute = (k > 0 && codes[k - 1] == QLatin1Char('h')) ||
                          (k + 1 < codes.size() && codes[k + 1] == QLatin1Char('s'));
      (minute ? time : date) = true;
    }
  }
  if (elapsed != Shown::Number) return elapsed;
  if (date && time) return Shown::DateTime;
  if (date) return Shown::Date;
  return time ? Shown::Time : Shown::Number;
}

// What the format of `index` shows: the workbook's own code for it, else the built-in one.
Shown formatShown(quint16 index, const QHash<quint16, QString>& codes) {
  const auto it = codes.constFind(index);
  return it == codes.cend() ? builtInShown(index) : codeShown(*it);
}

Globals readGlobals(const QByteArray& stream) {
  Globals g;
  Records records(stream, 0);
  Record r;
  if (!records.next(r) || r.type != kBof || r.size() < 4) throw NotExcel97{};
  {
    Reader b = r.reader();
    const quint16 version = b.u16();
    const quint16 kind = b.u16();
    if (version != 0x0600 || kind != 0x0005) throw NotExcel97{};
  }
  QHash<quint16, QString> formats;
  std::vector<quint16> xfFormats;
  while (records.next(r)) {
    Reader b = r.reader();
    switch (r.type) {
      case kEof: {
        g.xfShown.reserve(xfFormats.size());
        for (quint16 f : xfFormats) g.xfShown.push_back(formatShown(f, formats));
        return g;
      }
      case kCodepage:
        g.codepage = b.u16();
        break;
      case kDateMode:
        g.date1904 = b.u16() == 1;
        break;
      case kFormat: {
        const quint16 index = b.u16();
        formats.insert(index, b.string16());
        break;
      }
      case kXf:
        b.u16();
        xfFormats.push_back(b.u16());
        break;
      case kBoundSheet: {
        SheetEntry e;
        e.offset = b.u32();
        b.u8();  // shown or hidden
        b.u8();  // worksheet, chart, macro sheet
        e.name = b.string8();
        g.sheets.push_back(std::move(e));
        break;
      }
      case kSst: {
        // The table's counts are what its writer meant, not always what it wrote (some
        // programs leave them 0): every string its records hold is read. Bytes after the
        // counted strings that hold no whole string end the table; a cell that points there
        // is refused.
        b.u32();  // references
        const quint32 count = b.u32();
        for (quint32 i = 0; !b.atEnd(); ++i) {
          if (i < count) {
            g.strings << b.string16();
            continue;
          }
          try {
            g.strings << b.string16();
          } catch (const Damaged&) {
            break;
          }
        }
        break;
      }
      default:
        break;
    }
  }
  throw Damaged{};
}

// A cell with the line it stands on.
struct PlacedCell {
  quint16 row;
  XlsCell cell;
};

QString errorText(quint8 code) {
  switch (code) {
    case 0x00:
      return QStringLiteral("#NULL!");
    case 0x07:
      return QStringLiteral("#DIV/0!");
    case 0x0F:
      return QStringLiteral("#VALUE!");
    case 0x17:
      return QStringLiteral("#REF!");
    case 0x1D:
      return QStringLiteral("#NAME?");
    case 0x24:
      return QStringLiteral("#NUM!");
    default:
      return QStringLiteral("#N/A");
  }
}

// Day `days` of the workbook's date system as Excel shows it, "yyyy-mm-dd". Excel counts 1900
// as a leap year: day 1 is 1900-01-01, day 60 the 1900-02-29 it shows, day 0 "1900-01-00".
QString dayText(qint64 days, bool date1904) {
  if (date1904) return QDate(1904, 1, 1).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
  if (days == 0) return QStringLiteral("1900-01-00");
  if (days == 60) return QStringLiteral("1900-02-29");
  const QDate base = days < 60 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
  return base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
}

QString twoDigits(qint64 n) {
  return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A number under a date or time format as the spreadsheet shows it, in the import's forms: a
// date "yyyy-mm-dd", a time of day "hh:mm:ss" (to the nearest second), both for a date and
// time format, an elapsed time in whole hours "36:00:00", minutes "720:00" or seconds. A value
// no date can show (negative, past 9999) stays a number.
QString shownText(double v, Shown shown, bool date1904) {
  if (shown == Shown::Number || !(v >= 0 && v < (date1904 ? 2957004 : 2958466))) return numText(v);
  const auto totalSeconds = static_cast<qint64>(std::llround(v * 86400.0));
  switch (shown) {
    case Shown::Hours:
      return twoDigits(totalSeconds / 3600) + QLatin1Char(':') + twoDigits(totalSeconds / 60 % 60) +
             QLatin1Char(':') + twoDigits(totalSeconds % 60);
    case Shown::Minutes:
      return twoDigits(totalSeconds / 60) + QLatin1Char(':') + twoDigits(totalSeconds % 60);
    case Shown::Seconds:
      return twoDigits(totalSeconds);
    default:
      break;
  }
  const QString time =
      QTime(0, 0).addSecs(static_cast<int>(totalSeconds % 86400)).toString(QStringLiteral("hh:mm:ss"));
  if (shown == Shown::Time) return time;
  // A date alone shows the day the value falls in; with the time the seconds may round up
  // into the next day.
  if (shown == Shown::Date) return dayText(static_cast<qint64>(std::floor(v)), date1904);
  return dayText(totalSeconds / 86400, date1904) + QLatin1Char(' ') + time;
}

double rkValue(quint32 rk) {
  double v;
  if (rk & 0x02) {
    v = static_cast<double>(static_cast<qint32>(rk) >> 2);
  } else {
    const quint64 bits = static_cast<quint64>(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 0x01) ? v / 100.0 : v;
}

// The cells of one sheet, in row and column order; later records win over earlier ones at the
// same place.
std::vector<PlacedCell> readSheetCells(const QByteArray& stream, const Globals& g, quint32 offset) {
  if (offset >= static_cast<quint32>(stream.size())) throw Damaged{};
  Records records(stream, offset);
  Record r;
  if (!records.next(r) || r.type != kBof) throw Damaged{};

  std::vector<PlacedCell> cells;
  auto number = [&](quint16 row, quint16 column, quint16 xf, double v) {
    if (!std::isfinite(v)) throw Damaged{};
    XlsCell c{column, XlsKind::Number, v, QString()};
    c.text = shownText(v, xf < g.xfShown.size() ? g.xfShown[xf] : Shown::Number, g.date1904);
    cells.push_back({row, std::move(c)});
  };
  auto text = [&](quint16 row, quint16 column, QString s) {
    cells.push_back({row, XlsCell{column, XlsKind::Text, 0, std::move(s)}});
  };
  auto boolOrError = [&](quint16 row, quint16 column, quint8 value, bool error) {
    if (error)
      cells.push_back({row, XlsCell{column, XlsKind::Error, 0, errorText(value)}});
    else
      cells.push_back({row, XlsCell{column, XlsKind::Boolean, value ? 1.0 : 0.0,
                                    value ? QStringLiteral("TRUE") : QStringLiteral("FALSE")}});
  };

  int depth = 1;  // charts embedded in the sheet bring their own BOF ... EOF
  constexpr size_t kNoFormula = static_cast<size_t>(-1);
  size_t awaitingString = kNoFormula;  // a formula whose text result follows in STRING
  while (records.next(r)) {
    Reader b = r.reader();
    if (r.type == kBof) {
      ++depth;
      continue;
    }
    if (r.type == kEof) {
      if (--depth == 0) break;
      continue;
    }
    if (depth != 1) continue;
    if (r.type == kString) {
      if (awaitingString == kNoFormula) throw Damaged{};
      cells[awaitingString].cell.text = b.string16();
      awaitingString = kNoFormula;
      continue;
    }
    const bool cellRecord = r.type == kNumber || r.type == kRk || r.type == kMulRk || r.type == kLabelSst ||
                            r.type == kLabel || r.type == kRString || r.type == kBoolErr ||
                            r.type == kFormula;
    if (!cellRecord) continue;
    if (awaitingString != kNoFormula) throw Damaged{};  // the text of the formula before never came
    const quint16 row = b.u16();
    const quint16 column = b.u16();
    if (column > 255) throw Damaged{};
    switch (r.type) {
      case kNumber: {
        const quint16 xf = b.u16();
        number(row, column, xf, b.f64());
        break;
      }
      case kRk: {
        const quint16 xf = b.u16();
        number(row, column, xf, rkValue(b.u32()));
        break;
      }
      case kMulRk: {
        // Pairs of format and value for the columns from `column` on; the last column closes.
        if (r.size() < 6 || (r.size() - 6) % 6 != 0) throw Damaged{};
        const auto n = static_cast<quint16>((r.size() - 6) / 6);
        if (column + n - 1 > 255) throw Damaged{};
        for (quint16 i = 0; i < n; ++i) {
          const quint16 xf = b.u16();
          number(row, static_cast<quint16>(column + i), xf, rkValue(b.u32()));
        }
        break;
      }
      case kLabelSst: {
        b.u16();
        const quint32 index = b.u32();
        if (index >= static_cast<quint32>(g.strings.size())) throw Damaged{};
        text(row, column, g.strings[static_cast<qsizetype>(index)]);
        break;
      }
      case kLabel:
      case kRString:
        b.u16();
        text(row, column, b.string16());
        break;
      case kBoolErr: {
        b.u16();
        const quint8 value = b.u8();
        boolOrError(row, column, value, b.u8() != 0);
        break;
      }
      case kFormula: {
        const quint16 xf = b.u16();
        quint8 result[8];
        for (quint8& x : result) x = b.u8();
        if (result[6] != 0xFF || result[7] != 0xFF) {
          quint64 bits = 0;
          for (int i = 7; i >= 0; --i) bits = (bits << 8) | result[i];
          double v;
          std::memcpy(&v, &bits, sizeof v);
          number(row, column, xf, v);
        } else if (result[0] == 0) {  // text, in the STRING record that follows
          text(row, column, QString());
          awaitingString = cells.size() - 1;
        } else if (result[0] == 1 || result[0] == 2) {
          boolOrError(row, column, result[2], result[0] == 2);
        } else if (result[0] == 3) {
          text(row, column, QString());
        } else {
          throw Damaged{};
        }
        break;
      }
      default:
        break;
    }
  }
  if (depth != 0 || awaitingString != kNoFormula) throw Damaged{};

  std::stable_sort(cells.begin(), cells.end(), [](const PlacedCell& a, const PlacedCell& b) {
    return a.row != b.row ? a.row < b.row : a.cell.column < b.cell.column;
  });
  // Of cells at one place the last one written counts.
  std::vector<PlacedCell> unique;
  unique.reserve(cells.size());
  for (PlacedCell& c : cells) {
    if (!unique.empty() && unique.back().row == c.row && unique.back().cell.column == c.cell.column)
      unique.back() = std::move(c);
    else
      unique.push_back(std::move(c));
  }
  return unique;
}

// The lines from `firstRow` on, up to the last line with a cell.
std::vector<XlsLine> linesOf(std::vector<PlacedCell>& cells, quint16 firstRow) {
  std::vector<XlsLine> lines;
  for (PlacedCell& c : cells) {
    if (c.row < firstRow) continue;
    const size_t at = c.row - firstRow;
    if (lines.size() <= at) lines.resize(at + 1);
    lines[at].push_back(std::move(c.cell));
  }
  return lines;
}

const XlsCell* cellAt(const std::vector<XlsLine>& lines, size_t row, int column) {
  if (row >= lines.size() || column < 0) return nullptr;
  const XlsLine& line = lines[row];
  const auto it = std::lower_bound(line.begin(), line.end(), column,
                                   [](const XlsCell& c, int col) { return c.column < col; });
  return it != line.end() && it->column == column ? &*it : nullptr;
}

// ---- workbooks encrypted with the password every spreadsheet program knows -----------------
//
// A workbook whose structure or sheets are protected is saved encrypted with the built-in
// password "VelvetSweatshop" (LibreOffice does so, and Excel opens such files without asking).
// Record headers stay plain; the bodies are RC4-encrypted in 1024-byte blocks of the stream,
// the key renewed for every block. A workbook that opens only with the operator's own
// password is refused.

class Rc4 {
 public:
  explicit Rc4(QByteArrayView key) {
    for (int i = 0; i < 256; ++i) s_[i] = static_cast<quint8>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
      j = (j + s_[i] + static_cast<quint8>(key[i % key.size()])) & 0xFF;
      std::swap(s_[i], s_[j]);
    }
  }
  quint8 next() {
    i_ = (i_ + 1) & 0xFF;
    j_ = (j_ + s_[i_]) & 0xFF;
    std::swap(s_[i_], s_[j_]);
    return s_[(s_[i_] + s_[j_]) & 0xFF];
  }
  QByteArray apply(QByteArrayView data) {
    QByteArray out(data.toByteArray());
    for (char& c : out) c = static_cast<char>(static_cast<quint8>(c) ^ next());
    return out;
  }

 private:
  quint8 s_[256];
  int i_ = 0, j_ = 0;
};

QByteArray hash(QCryptographicHash::Algorithm a, QByteArrayView data) {
  return QCryptographicHash::hash(data, a);
}

QByteArray le32Bytes(quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  return QByteArray(d, 4);
}

// The key of each 1024-byte block, from the FILEPASS record; nullopt when the default
// password does not open the workbook or the encryption is of a kind not read here.
std::optional<std::function<QByteArray(quint32)>> defaultPasswordKeys(Reader b) {
  const QByteArray password =
      QByteArrayView(reinterpret_cast<const char*>(u"VelvetSweatshop"), 30).toByteArray();
  if (b.u16() != 1) return std::nullopt;  // the old XOR obfuscation
  const quint16 major = b.u16();
  const quint16 minor = b.u16();
  auto bytes = [&](int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += static_cast<char>(b.u8());
    return out;
  };
  if (major == 1 && minor == 1) {  // RC4 with MD5
    const QByteArray salt = bytes(16), verifier = bytes(16), verifierHash = bytes(16);
    const QByteArray h0 = hash(QCryptographicHash::Md5, password).left(5);
    QByteArray buffer;
    for (int i = 0; i < 16; ++i) buffer += h0 + salt;
    const QByteArray base = hash(QCryptographicHash::Md5, buffer).left(5);
    auto key = [base](quint32 block) { return hash(QCryptographicHash::Md5, base + le32Bytes(block)); };
    Rc4 check(key(0));
    const QByteArray v = check.apply(verifier);
    if (hash(QCryptographicHash::Md5, v) != check.apply(verifierHash)) return std::nullopt;
    return key;
  }
  if ((major == 2 || major == 3 || major == 4) && minor == 2) {  // RC4 with SHA-1 (CryptoAPI)
    b.u32();                                                     // flags
    const quint32 headerSize = b.u32();
    if (headerSize < 32 || headerSize > 1024) return std::nullopt;
    b.skip(16);  // flags, size extra, cipher and hash algorithm
    quint32 keyBits = b.u32();
    if (keyBits == 0) keyBits = 40;
    if (keyBits < 40 || keyBits > 128 || keyBits % 8) return std::nullopt;
    b.skip(headerSize - 20);  // provider, reserved words, provider name
    if (b.u32() != 16) return std::nullopt;
    const QByteArray salt = bytes(16), verifier = bytes(16);
    if (b.u32() != 20) return std::nullopt;
    const QByteArray verifierHash = bytes(20);
    const QByteArray h0 = hash(QCryptographicHash::Sha1, salt + password);
    auto key = [h0, keyBits](quint32 block) {
      QByteArray k =
          hash(QCryptographicHash::Sha1, h0 + le32Bytes(block)).left(static_cast<qsizetype>(keyBits / 8));
      if (keyBits == 40) k.append(11, '\0');
      return k;
    };
    Rc4 check(key(0));
    const QByteArray v = check.apply(verifier);
    if (hash(QCryptographicHash::Sha1, v) != check.apply(verifierHash)) return std::nullopt;
    return key;
  }
  return std::nullopt;
}

// Decrypts the workbook stream in place when its globals hold a FILEPASS record.
void openWithDefaultPassword(QByteArray& stream) {
  Records records(stream, 0);
  Record r;
  std::optional<std::function<QByteArray(quint32)>> keys;
  while (records.next(r)) {
    if (r.type == kEof) return;
    if (r.type == kFilePass) {
      keys = defaultPasswordKeys(r.reader());
      if (!keys) throw Encrypted{};
      break;
    }
  }
  if (!keys) return;
  // Bodies of every record are decrypted, except those that stay plain and the sheet
  // positions in BOUNDSHEET.
  qint64 block = -1;
  QByteArray keystream;
  qsizetype pos = 0;
  while (pos + 4 <= stream.size()) {
    const quint16 type = le16(stream.constData() + pos);
    const qsizetype length = le16(stream.constData() + pos + 2);
    const qsizetype start = pos + 4;
    const qsizetype end = std::min(stream.size(), start + length);
    pos = start + length;
    if (type == kBof || type == kFilePass || type == 0x0194 || type == 0x0195 || type == 0x00E1 ||
        type == 0x0196 || type == 0x0138)
      continue;
    for (qsizetype p = type == kBoundSheet ? start + 4 : start; p < end; ++p) {
      if (p / 1024 != block) {
        block = p / 1024;
        Rc4 rc4((*keys)(static_cast<quint32>(block)));
        keystream = rc4.apply(QByteArray(1024, '\0'));
      }
      stream[p] = static_cast<char>(stream[p] ^ keystream[p % 1024]);
    }
  }
}

// The workbook stream of the file, readable; throws XlsError for a file that is missing.
QByteArray workbookStream(const QString& file) {
  QFile f(file);
  if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
    throw XlsError(QStringLiteral("找不到EXCEL文件“%1”！请正确选择相关EXCEL文件的路径。").arg(file));
  QByteArray stream = CompoundFile(f.readAll()).workbook();
  openWithDefaultPassword(stream);
  return stream;
}

// Runs `read` and turns what the reader throws into the operator's message.
template <typename F>
auto explained(const QString& file, F read) {
  try {
    return read();
  } catch (const NotExcel97&) {
    throw notExcel97(file);
  } catch (const Damaged&) {
    throw damaged(file);
  } catch (const Encrypted&) {
    throw passwordProtected(file);
  } catch (const std::bad_alloc&) {
    throw outOfMemory(file);
  } catch (const std::length_error&) {
    throw outOfMemory(file);
  }
}

}  // namespace

int XlsTable::find(const QString& heading) const {
  const QString h = heading.trimmed();
  for (int i = 0; i < headings.size(); ++i)
    if (headings[i].compare(h, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int XlsTable::column(const QString& heading) const {
  const int i = find(heading);
  if (i < 0)
    throw XlsError(
        QStringLiteral("工作表“%1”中没有“%2”这一列！请按照表格格式文件填写第一行的列标题后重新导入。")
            .arg(name, heading.trimmed()));
  return i;
}

QString XlsTable::cell(int row, const QString& heading) const {
  return cell(row, column(heading));
}

QString XlsTable::cell(int row, int column) const {
  const XlsCell* c = at(row, column);
  return c ? c->text : QString();
}

const XlsCell* XlsTable::at(int row, int column) const {
  return row < 0 ? nullptr : cellAt(rows, static_cast<size_t>(row), column);
}

XlsTable readXlsSheet(const QString& file, const QString& sheet) {
  return explained(file, [&] {
    const QByteArray stream = workbookStream(file);
    const Globals g = readGlobals(stream);
    const QString wanted = sheet.trimmed();
    QStringList names;
    for (const SheetEntry& e : g.sheets) names << e.name;
    if (names.isEmpty())
      throw XlsError(QStringLiteral("EXCEL文件“%1”中一个工作表也没有，无法导入！请检查选择的文件是否正确。")
                         .arg(shownName(file)));
    const auto found = std::find_if(g.sheets.begin(), g.sheets.end(), [&](const SheetEntry& e) {
      return e.name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (found == g.sheets.end())
      throw XlsError(QStringLiteral("EXCEL文件“%1”中没有名为“%2”的工作表！表格里的工作表有：%3。")
                         .arg(shownName(file), wanted, names.join(QStringLiteral("、"))));

    std::vector<PlacedCell> cells = readSheetCells(stream, g, found->offset);
    XlsTable out;
    out.name = found->name;
    for (const PlacedCell& c : cells) {
      if (c.row != 0) break;
      while (out.headings.size() < c.cell.column) out.headings << QString();
      out.headings << c.cell.text.trimmed();
    }
    out.rows = linesOf(cells, 1);
    return out;
  });
}

QVariant XlsBookSheet::value(unsigned row, unsigned column) const {
  const XlsCell* c = cellAt(lines, row, static_cast<int>(std::min(column, 256u)));
  if (!c) return {};
  switch (c->kind) {
    case XlsKind::Number:
      return c->number;
    case XlsKind::Boolean:
      return c->number != 0;
    default:
      return c->text;
  }
}

XlsBook readXlsBook(const QString& file) {
  XlsBook out;
  try {
    explained(file, [&] {
      const QByteArray stream = workbookStream(file);
      const Globals g = readGlobals(stream);
      out.biffVersion = 0x0600;
      out.codepage = g.codepage;
      out.strings = static_cast<unsigned>(g.strings.size());
      for (const SheetEntry& e : g.sheets) {
        std::vector<PlacedCell> cells = readSheetCells(stream, g, e.offset);
        XlsBookSheet s;
        s.name = e.name;
        for (const PlacedCell& c : cells) {
          s.rows = std::max(s.rows, c.row + 1u);
          s.columns = std::max(s.columns, c.cell.column + 1u);
        }
        s.lines = linesOf(cells, 0);
        out.sheets.push_back(std::move(s));
      }
      return 0;
    });
  } catch (const XlsError& e) {
    out.error = e.text();
  }
  return out;
}

}  // namespace yl
