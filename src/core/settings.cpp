#include "core/settings.h"

#include <SimpleIni.h>

#include <QFile>
#include <string>

#include "core/filewrite.h"
#include "core/gbk.h"

namespace yl {

namespace {

enum class Encoding { Gbk, Utf8 };

// The file's text and the encoding it came in (see settings.h).
struct FileText {
  QString text;
  Encoding encoding = Encoding::Gbk;
};

FileText decode(const QByteArray& bytes) {
  static const QByteArray utf8Mark("\xEF\xBB\xBF");
  if (bytes.startsWith(utf8Mark)) return {QString::fromUtf8(bytes.mid(utf8Mark.size())), Encoding::Utf8};
  // Valid UTF-8 is what comes back unchanged; anything else (a sequence cut off at the end too)
  // was decoded with replacement characters.
  QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() == bytes) return {std::move(text), Encoding::Utf8};
  return {fromGbk(bytes), Encoding::Gbk};
}

// SimpleIni is given UTF-8 whatever the file holds: its ASCII-only letter case folding is then
// the profile reader's, where in GBK bytes it would fold the second byte of a character.
bool load(const QString& path, CSimpleIniA& ini, Encoding* encoding = nullptr) {
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  ini.SetSpaces(false);
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  const FileText file = decode(f.readAll());
  if (encoding) *encoding = file.encoding;
  const QByteArray data = file.text.toUtf8();
  return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) >= 0;
}

QByteArray utf8(const QString& text) {
  return text.toUtf8();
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
  CSimpleIniA ini;
  if (!load(path_, ini)) return windowDefault;
  const char* v = ini.GetValue(utf8(section()).constData(), utf8(key.name()).constData(), nullptr);
  if (!v) return windowDefault;
  return QString::fromUtf8(v);
}

bool Settings::contains(const keys::Key& key) const {
  CSimpleIniA ini;
  if (!load(path_, ini)) return false;
  return ini.GetValue(utf8(section()).constData(), utf8(key.name()).constData(), nullptr) != nullptr;
}

void Settings::write(const keys::Key& key, const QString& value) const {
  write({{key, value}});
}

void Settings::write(const std::vector<std::pair<keys::Key, QString>>& values) const {
  std::vector<std::pair<QByteArray, QByteArray>> lines;
  for (const auto& [key, value] : values) {
    QString v = value;
    // One line per key: a line break inside a value would cut it on the next read.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Refused before the file is read or written: the file stays as it was.
    if (const QString bad = firstOutsideGbk(v); !bad.isEmpty()) throw SettingsRefused(key.name(), bad);
    lines.emplace_back(utf8(key.name()), utf8(v));
  }
  CSimpleIniA ini;
  Encoding encoding = Encoding::Gbk;
  if (!load(path_, ini, &encoding)) throw SettingsError("无法读取设置文件：" + path_.toStdString());
  const QByteArray sec = utf8(section());
  for (const auto& [key, value] : lines)
    if (ini.SetValue(sec.constData(), key.constData(), value.constData()) < 0)
      throw SettingsError("无法写入设置：" + key.toStdString());
  std::string out;
  if (ini.Save(out) < 0) throw SettingsError("无法写入设置文件：" + path_.toStdString());
  QString text = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QByteArray bytes;
  if (auto gbk = gbkBytesExactly(text))
    bytes = std::move(*gbk);
  else if (encoding == Encoding::Utf8)
    bytes = text.toUtf8();  // an earlier version's file with text GBK lacks: nothing of it is lost
  else
    bytes = gbkBytes(text);  // bytes of the file that were no GBK were unreadable already: '?'
  // A full disk keeps the old file whole and reports the failure.
  if (!writeFileWhole(path_, bytes)) throw SettingsError("无法写入设置文件：" + path_.toStdString());
}

}  // namespace yl
