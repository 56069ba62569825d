/*
 * Records print and preview requests instead of printing, and renders a recorded job as an image
 * or a PDF. pdfText reads a PDF back: readObjects splits it into numbered objects with inflated
 * streams, and each page's fonts yield a code-to-character map from their ToUnicode CMaps. The
 * page's hex Tj strings are then decoded through the font last chosen by Tf.
 */
#include "support/recordingprinter.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QtEndian>

namespace yl::test {

bool RecordingPrinter::print(const Report& report, int copies) {
  // With the printer unavailable nothing is recorded; previews are recorded either way.
  if (!available) return false;
  jobs_.push_back({PrintJob::Print, copies, report});
  return true;
}

bool RecordingPrinter::preview(const Report& report) {
  jobs_.push_back({PrintJob::Preview, 1, report});
  return true;
}

int RecordingPrinter::printedCopies() const {
  int n = 0;
  // Only print jobs count, each by its number of copies.
  for (const PrintJob& j : jobs_)
    if (j.kind == PrintJob::Print) n += j.copies;
  return n;
}

int RecordingPrinter::previews() const {
  int n = 0;
  for (const PrintJob& j : jobs_)
    if (j.kind == PrintJob::Preview) ++n;
  return n;
}

QImage RecordingPrinter::image(size_t i, int page, int dpi) const {
  return renderImage(job(i).report, page, dpi);
}

bool RecordingPrinter::pdf(size_t i, const QString& file) const {
  return renderPdf(job(i).report, file);
}

// ---- reading back a PDF ----

namespace {

struct PdfObject {
  QByteArray dict;
  QByteArray stream;  // decoded
};

QByteArray inflate(const QByteArray& raw) {
  // qUncompress wants the expected size in front; it grows its buffer when that is short.
  QByteArray withSize(4, '\0');
  // Worked example: a 100-byte raw stream claims 464 bytes.
  qToBigEndian<quint32>(quint32(raw.size() * 4 + 64), withSize.data());
  return qUncompress(withSize + raw);
}

QMap<int, PdfObject> readObjects(const QByteArray& pdf) {
  QMap<int, PdfObject> out;
  static const QRegularExpression objRe(QStringLiteral("(\\d+) 0 obj\\s"));
  // Latin-1 maps each byte to one character, so match positions are also byte positions in `pdf`.
  auto it = objRe.globalMatch(QString::fromLatin1(pdf));
  while (it.hasNext()) {
    const auto m = it.next();
    const int id = m.captured(1).toInt();
    const qsizetype start = m.capturedEnd();
    // An object runs to the next "endobj". Without one the scan stops, keeping the objects already
    // read.
    const qsizetype end = pdf.indexOf("endobj", start);
    if (end < 0) break;
    QByteArray body = pdf.mid(start, end - start);
    PdfObject obj;
    const qsizetype s = body.indexOf("stream");
    if (s >= 0 && body.lastIndexOf("endstream") > s) {
      obj.dict = body.left(s);
      // Skips the word "stream" and then an optional CR and an optional LF before the data.
      qsizetype dataStart = s + 6;
      if (body.at(dataStart) == '\r') ++dataStart;
      if (body.at(dataStart) == '\n') ++dataStart;
      QByteArray data = body.mid(dataStart, body.lastIndexOf("endstream") - dataStart);
      // Only Flate streams are inflated; any other stream is kept raw.
      obj.stream = obj.dict.contains("/FlateDecode") ? inflate(data) : data;
    } else {
      obj.dict = body;
    }
    // QMap::insert replaces, so a later object with the same number wins.
    out.insert(id, obj);
  }
  return out;
}

int ref(const QByteArray& dict, const char* key) {
  const QRegularExpression re(QStringLiteral("%1\\s+(\\d+) 0 R").arg(QLatin1String(key)));
  const auto m = re.match(QString::fromLatin1(dict));
  // -1 is used as a lookup key by callers, where objects.value(-1) yields an empty object.
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QChar unicodeOf(const QString& hex) {
  const ushort u = ushort(hex.toUInt(nullptr, 16));
  return u < 0x20 ? QLatin1Char(' ') : QChar(u);  // the engine maps a space glyph to a tab
}

QHash<uint, QChar> readCMap(const QByteArray& cmap) {
  QHash<uint, QChar> map;
  const QString text = QString::fromLatin1(cmap);
  static const QRegularExpression rangeList(
      QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
  static const QRegularExpression rangeOne(
      QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
  static const QRegularExpression hexRe(QStringLiteral("<([0-9A-Fa-f]+)>"));
  // Splitting on "beginbf" leaves each block starting with "range" or "char", the rest of its
  // section name.
  for (const QString& block : text.split(QStringLiteral("beginbf")).mid(1)) {
    const QString body = block.section(QStringLiteral("endbf"), 0, 0);
    if (block.startsWith(QLatin1String("range"))) {
      auto it = rangeList.globalMatch(body);
      while (it.hasNext()) {
        const auto m = it.next();
        uint code = m.captured(1).toUInt(nullptr, 16);
        auto hx = hexRe.globalMatch(m.captured(3));
        while (hx.hasNext()) map.insert(code++, unicodeOf(hx.next().captured(1)));
      }
      // Ranges mapped to one start code, once the listed ranges are out of the way.
      auto one = rangeOne.globalMatch(QString(body).remove(rangeList));
      while (one.hasNext()) {
        const auto m = one.next();
        const uint first = m.captured(1).toUInt(nullptr, 16), last = m.captured(2).toUInt(nullptr, 16);
        const uint u = m.captured(3).toUInt(nullptr, 16);
        // Worked example: <0003> <0005> <0041> maps 3, 4 and 5 to A, B and C.
        for (uint c = first; c <= last; ++c) map.insert(c, unicodeOf(QString::number(u + (c - first), 16)));
      }
    } else if (block.startsWith(QLatin1String("char"))) {
      auto it = hexRe.globalMatch(body);
      while (it.hasNext()) {
        const uint code = it.next().captured(1).toUInt(nullptr, 16);
        // A code with no value after it ends the section.
        if (!it.hasNext()) break;
        map.insert(code, unicodeOf(it.next().captured(1)));
      }
    }
  }
  return map;
}

}  // namespace

QString pdfText(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QMap<int, PdfObject> objects = readObjects(f.readAll());
  QStringList pages;
  // Matches a font resource entry such as "/F1 12 0 R".
  static const QRegularExpression fontRes(QStringLiteral("/(F\\d+)\\s+(\\d+) 0 R"));
  // Either a font choice (capture 1) or a hex string shown with Tj (capture 2); other text
  // operators are not read.
  static const QRegularExpression ops(QStringLiteral("/(F\\d+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]+)>\\s*Tj"));
  // QMap iterates by object number, so pages come in that order.
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    // The space or newline after "/Page" keeps "/Pages" objects out.
    if (!it->dict.contains("/Type /Page\n") && !it->dict.contains("/Type /Page ")) continue;
    // A Resources dictionary written inline gives no reference, so that page's fonts are empty.
    const PdfObject& resources = objects.value(ref(it->dict, "/Resources"));
    QHash<QString, QHash<uint, QChar>> fonts;
    auto fr = fontRes.globalMatch(QString::fromLatin1(resources.dict));
    while (fr.hasNext()) {
      const auto m = fr.next();
      const PdfObject& font = objects.value(m.captured(2).toInt());
      fonts.insert(m.captured(1), readCMap(objects.value(ref(font.dict, "/ToUnicode")).stream));
    }
    QString text;
    const QHash<uint, QChar>* cmap = nullptr;
    auto op = ops.globalMatch(QString::fromLatin1(objects.value(ref(it->dict, "/Contents")).stream));
    while (op.hasNext()) {
      const auto m = op.next();
      if (!m.captured(1).isEmpty()) {
        // operator[] adds an empty map for an unknown font, so its glyphs all read as U+FFFD.
        cmap = &fonts[m.captured(1)];
        continue;
      }
      const QString hex = m.captured(2);
      // Glyph codes are taken four hex digits at a time. Text shown before any font choice is
      // skipped, because cmap is still null.
      for (qsizetype i = 0; cmap && i + 4 <= hex.size(); i += 4)
        text += cmap->value(hex.mid(i, 4).toUInt(nullptr, 16), QChar(0xFFFD));
    }
    pages << text;
  }
  // Pages are separated by form feeds; an unreadable file gives an empty string.
  return pages.join(QLatin1Char('\f'));
}

}  // namespace yl::test
