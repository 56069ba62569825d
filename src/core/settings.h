#pragma once
// The workstation's settings file myini.ini beside the program, section 程序参数.
// Every read and write opens the file for that one use: a value written by one window is
// what the next read anywhere sees.
#include <QString>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/settingkeys.h"

namespace yl {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  explicit Settings(QString path) : path_(std::move(path)) {}

  // The stored value, or the key's own default when the file or the key is absent; a window
  // whose default differs passes it.
  QString read(const keys::Key& key) const;
  QString read(const keys::Key& key, const QString& windowDefault) const;
  // Writes at once; the file is replaced whole, so a crash never leaves half a file.
  // Throws SettingsError when the file cannot be written.
  void write(const keys::Key& key, const QString& value) const;
  // Writes several keys in one replacement of the file: either all are stored or, on a
  // SettingsError, none (the previous file stays whole).
  void write(const std::vector<std::pair<keys::Key, QString>>& values) const;
  bool contains(const keys::Key& key) const;

  const QString& path() const { return path_; }
  static QString section();

 private:
  QString path_;
};

}  // namespace yl
