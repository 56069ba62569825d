#pragma once
// The workstation's settings file myini.ini beside the program, section 程序参数.
// Every read and write opens the file for that one use: a value written by one window is
// what the next read anywhere sees.
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

namespace yl {

namespace keys {
struct SettingKey;
}

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  explicit Settings(QString path) : path_(std::move(path)) {}

  // The stored value, or `def` when the file or the key is absent.
  QString read(const QString& key, const QString& def = QString()) const;
  // Writes at once; the file is replaced whole, so a crash never leaves half a file.
  // Throws SettingsError when the file cannot be written.
  void write(const QString& key, const QString& value) const;
  // Writes several keys in one replacement of the file: either all are stored or, on a
  // SettingsError, none (the previous file stays whole).
  void write(const std::vector<std::pair<QString, QString>>& values) const;
  bool contains(const QString& key) const;

  // A key of core/settingkeys.h, read with its own default or with a window's own.
  QString read(const keys::SettingKey& key) const;
  QString read(const keys::SettingKey& key, const QString& windowDefault) const;
  void write(const keys::SettingKey& key, const QString& value) const;

  const QString& path() const { return path_; }
  static QString section();

 private:
  QString path_;
};

}  // namespace yl
