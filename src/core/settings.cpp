#include "core/settings.h"

#include <SimpleIni.h>

#include <QFile>
#include <string>

#include "core/filewrite.h"

namespace yl {

namespace {

bool load(const QString& path, CSimpleIniA& ini) {
  ini.SetUnicode(true);
  ini.SetMultiKey(false);
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) >= 0;
}

}  // namespace

QString Settings::section() {
  return QStringLiteral("程序参数");
}

QString Settings::read(const keys::Key& key) const {
  return read(key, key.def());
}

QString Settings::read(const keys::Key& key, const QString& windowDefault) const {
  CSimpleIniA ini;
  if (!load(path_, ini)) return windowDefault;
  const QByteArray sec = section().toUtf8();
  const QByteArray k = key.name().toUtf8();
  const char* v = ini.GetValue(sec.constData(), k.constData(), nullptr);
  if (!v) return windowDefault;
  return QString::fromUtf8(v);
}

bool Settings::contains(const keys::Key& key) const {
  CSimpleIniA ini;
  if (!load(path_, ini)) return false;
  return ini.GetValue(section().toUtf8().constData(), key.name().toUtf8().constData(), nullptr) != nullptr;
}

void Settings::write(const keys::Key& key, const QString& value) const {
  write({{key, value}});
}

void Settings::write(const std::vector<std::pair<keys::Key, QString>>& values) const {
  CSimpleIniA ini;
  if (!load(path_, ini)) throw SettingsError("无法读取设置文件：" + path_.toStdString());
  for (const auto& [key, value] : values) {
    QString v = value;
    // One line per key: a line break inside a value would cut it on the next read.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (ini.SetValue(section().toUtf8().constData(), key.name().toUtf8().constData(),
                     v.toUtf8().constData()) < 0)
      throw SettingsError("无法写入设置：" + key.name().toStdString());
  }
  std::string out;
  if (ini.Save(out) < 0) throw SettingsError("无法写入设置文件：" + path_.toStdString());
  // A full disk keeps the old file whole and reports the failure.
  if (!writeFileWhole(path_, QByteArray(out.data(), static_cast<qsizetype>(out.size()))))
    throw SettingsError("无法写入设置文件：" + path_.toStdString());
}

}  // namespace yl
