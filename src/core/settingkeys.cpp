/*
 * Lets Settings read and write by a keys::SettingKey, turning the key's UTF-8 name and default
 * into QStrings for the overloads that take names.
 */
#include "core/settingkeys.h"

#include "core/settings.h"

namespace yl {

QString Settings::read(const keys::SettingKey& key) const {
  return read(QString::fromUtf8(key.name), QString::fromUtf8(key.def));
}

// The window's own default is used in place of the key's def.
QString Settings::read(const keys::SettingKey& key, const QString& windowDefault) const {
  return read(QString::fromUtf8(key.name), windowDefault);
}

void Settings::write(const keys::SettingKey& key, const QString& value) const {
  write(QString::fromUtf8(key.name), value);
}

}  // namespace yl
