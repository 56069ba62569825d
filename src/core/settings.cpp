#include "core/settings.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>

#include "core/filewrite.h"
#include "core/gbk.h"

namespace yl {

namespace {

enum class Encoding { Gbk, Utf8, Utf16Le, Utf16Be };

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LeMark("\xFF\xFE");
const QByteArray kUtf16BeMark("\xFE\xFF");

// The file as it lies on disk, in a form whose lines can be found and edited byte by byte.
// A GBK file is held as its own bytes, so a write changes nothing but the line it writes. A
// Unicode file (UTF-8, UTF-16 with its mark) is held as its text in UTF-8: in both forms a
// line break and a NUL are single bytes no character contains.
struct Profile {
  Encoding encoding = Encoding::Gbk;
  QByteArray mark;  // the byte-order mark the file began with
  QByteArray body;

  QString text(qsizetype begin, qsizetype end) const {
    const QByteArray part = body.mid(begin, end - begin);
    return encoding == Encoding::Gbk ? fromGbk(part) : QString::fromUtf8(part);
  }
  QByteArray bytes(const QString& text) const {
    return encoding == Encoding::Gbk ? gbkBytes(text) : text.toUtf8();
  }
  // The line end of the file's first line; CRLF for a file without one.
  QByteArray lineEnd() const {
    const qsizetype n = body.indexOf('\n');
    if (n < 0) return QByteArrayLiteral("\r\n");
    return n > 0 && body[n - 1] == '\r' ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
  }
};

Profile profileOf(const QByteArray& bytes) {
  if (bytes.startsWith(kUtf16LeMark) || bytes.startsWith(kUtf16BeMark)) {
    const bool le = bytes.startsWith(kUtf16LeMark);
    QStringDecoder dec(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = dec.decode(bytes.mid(2));
    return {le ? Encoding::Utf16Le : Encoding::Utf16Be, bytes.left(2), text.toUtf8()};
  }
  if (bytes.startsWith(kUtf8Mark)) return {Encoding::Utf8, kUtf8Mark, bytes.mid(kUtf8Mark.size())};
  // ASCII is the same bytes in GBK: kept as they are, line ends included.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return {Encoding::Gbk, {}, bytes};
  // Valid UTF-8 is what comes back unchanged; anything else (a sequence cut off at the end too)
  // was decoded with replacement characters.
  if (QString::fromUtf8(bytes).toUtf8() == bytes) return {Encoding::Utf8, {}, bytes};
  return {Encoding::Gbk, {}, bytes};
}

// False when the file exists but cannot be read; a missing file is an empty one.
bool load(const QString& path, Profile& profile) {
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  profile = profileOf(f.readAll());
  return true;
}

// Spaces and tabs around a name or value go, as the profile reader drops them; any other
// blank (a full-width space ending a shop name) is part of the text.
QString trimmed(const QString& s) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
  qsizetype b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// Section and key names match as the profile reader matches them: ASCII letters without case.
bool sameName(const QString& a, const QString& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    if (lower(x) != lower(y)) return false;
  }
  return true;
}

// One key of the section: the bytes [begin, end) of its "key=value" in the body.
struct Entry {
  qsizetype begin = 0, end = 0;
  QString key, value;
};

struct Section {
  // The keys of every 程序参数 section in the file's order: a key given twice (or again in a
  // second section of that name) reads as its first copy, as the profile reader takes it.
  std::vector<Entry> entries;
  bool present = false;
  // Where a key the section lacks goes: after the line of the first section's last key, or
  // after its header.
  qsizetype insertAt = 0;

  const Entry* find(const QString& key) const {
    for (const Entry& e : entries)
      if (sameName(e.key, key)) return &e;
    return nullptr;
  }
};

// Lines end at LF (a CR before it is part of the line end). A NUL byte, which no text a shop
// types holds, ends a line's text too: what follows it on the line, and every line after it,
// still reads. Lines beginning with ';' are comments; lines without '=' are no keys.
Section sectionOf(const Profile& p) {
  Section out;
  const QString name = Settings::section();
  bool inSection = false, inFirst = false;
  const QByteArray& body = p.body;
  const qsizetype n = body.size();
  for (qsizetype pos = 0; pos < n;) {
    qsizetype lineEnd = body.indexOf('\n', pos);
    if (lineEnd < 0) lineEnd = n;
    const qsizetype next = lineEnd < n ? lineEnd + 1 : n;
    const qsizetype textEnd = lineEnd > pos && body[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    for (qsizetype begin = pos;;) {
      qsizetype end = body.indexOf('\0', begin);
      if (end < 0 || end > textEnd) end = textEnd;
      const QString text = p.text(begin, end);
      const QString t = trimmed(text);
      if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        inSection = sameName(trimmed(close < 0 ? t.mid(1) : t.mid(1, close - 1)), name);
        inFirst = inSection && !out.present;
        if (inFirst) {
          out.present = true;
          out.insertAt = next;
        }
      } else if (inSection && !t.startsWith(u';')) {
        const qsizetype eq = text.indexOf(u'=');
        if (eq >= 0 && !trimmed(text.left(eq)).isEmpty()) {
          out.entries.push_back({begin, end, trimmed(text.left(eq)), trimmed(text.mid(eq + 1))});
          if (inFirst) out.insertAt = next;
        }
      }
      if (end >= textEnd) break;
      begin = end + 1;
    }
    pos = next;
  }
  return out;
}

QString withCrLf(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
    out += text[i];
  }
  return out;
}

// The bytes of the file after a write. A GBK file is its edited bytes. A Unicode file becomes
// a GBK file with CRLF line ends, as a shop's own file is, when GBK holds all its text; else it
// stays in its own encoding, so nothing in it is lost.
QByteArray fileBytes(const Profile& p) {
  if (p.encoding == Encoding::Gbk) return p.body;
  const QString text = QString::fromUtf8(p.body);
  if (std::optional<QByteArray> gbk = gbkBytesExactly(withCrLf(text))) return *gbk;
  if (p.encoding == Encoding::Utf8) return p.mark + p.body;
  QStringEncoder enc(p.encoding == Encoding::Utf16Le ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
  return p.mark + QByteArray(enc.encode(text));
}

// Writes one key into the profile: the first copy's line changes and nothing else; a key the
// section lacks is added to its first copy; a file without the section gets it at its end.
void put(Profile& p, const QString& key, const QString& value) {
  const Section s = sectionOf(p);
  const QByteArray eol = p.lineEnd();
  if (const Entry* e = s.find(key)) {
    // The key keeps its spelling in the file (A1 stays A1).
    p.body.replace(e->begin, e->end - e->begin, p.bytes(e->key + u'=' + value));
    return;
  }
  QByteArray lines = p.bytes(key + u'=' + value) + eol;
  qsizetype at = s.insertAt;
  if (!s.present) {
    lines = p.bytes(QLatin1Char('[') + Settings::section() + QLatin1Char(']')) + eol + lines;
    at = p.body.size();
  }
  // The file's last line may lack its line end.
  if (at == p.body.size() && !p.body.isEmpty() && !p.body.endsWith('\n')) lines.prepend(eol);
  p.body.insert(at, lines);
}

}  // namespace

SettingsRefused::SettingsRefused(QString key, const QString& character)
    : SettingsError(
          QStringLiteral("“%1”中的“%2”（U+%3）无法保存到设置文件，请删去或换成其他字符！")
              .arg(key, character,
                   QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0'))
              .toStdString()),
      key_(std::move(key)) {}

QString Settings::section() {
  return QStringLiteral("程序参数");
}

QString Settings::read(const keys::Key& key) const {
  return read(key, key.def());
}

QString Settings::read(const keys::Key& key, const QString& windowDefault) const {
  Profile p;
  if (!load(path_, p)) return windowDefault;
  const Section s = sectionOf(p);
  const Entry* e = s.find(key.name());
  return e ? e->value : windowDefault;
}

bool Settings::contains(const keys::Key& key) const {
  Profile p;
  if (!load(path_, p)) return false;
  return sectionOf(p).find(key.name()) != nullptr;
}

void Settings::write(const keys::Key& key, const QString& value) const {
  write({{key, value}});
}

void Settings::write(const std::vector<std::pair<keys::Key, QString>>& values) const {
  std::vector<std::pair<QString, QString>> lines;
  for (const auto& [key, value] : values) {
    QString v = value;
    // One line per key: a line break inside a value would cut it on the next read, a NUL would
    // end it.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QChar(0), QLatin1Char(' '));
    // Refused before the file is read or written: the file stays as it was.
    if (const QString bad = firstOutsideGbk(v); !bad.isEmpty()) throw SettingsRefused(key.name(), bad);
    lines.emplace_back(key.name(), trimmed(v));
  }
  Profile p;
  if (!load(path_, p)) throw SettingsError("无法读取设置文件：" + path_.toStdString());
  for (const auto& [key, value] : lines) put(p, key, value);
  // A full disk keeps the old file whole and reports the failure.
  if (!writeFileWhole(path_, fileBytes(p))) throw SettingsError("无法写入设置文件：" + path_.toStdString());
}

}  // namespace yl
