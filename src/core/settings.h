#pragma once
// The workstation's settings file myini.ini beside the program, section 程序参数.
// Every read and write opens the file for that one use: a value written by one window is
// what the next read anywhere sees.
//
// The file is a Windows profile file as a shop already has it: GBK text, one key=value line per
// key. Section and key names are matched as a profile reader matches them, ASCII letters without
// case (a1 is A1). Files that earlier versions of this program wrote in UTF-8 ("key = value")
// still read: a file that begins with the UTF-8 mark, or whose bytes are all valid UTF-8, is
// UTF-8; anything else is GBK. The section name 程序参数 in GBK begins with the byte B3, which
// no UTF-8 character begins with, so a GBK file holding the section is never taken for UTF-8;
// a file that is ASCII only reads the same either way.
//
// A write replaces the file whole (QSaveFile), in GBK with key=value lines and CRLF line ends;
// other sections, keys and the comments before them stay as SimpleIni keeps them. A value GBK
// cannot hold is refused before the file is touched (SettingsRefused). A UTF-8 file of an
// earlier version that itself holds text GBK lacks is written back in UTF-8, so nothing in it is
// lost; the first write after that text is gone turns it into GBK.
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

// A value holding a character that GBK lacks (an emoji, a rare character): nothing was
// written. what() is the operator's message, naming the key and the character.
class SettingsRefused : public SettingsError {
 public:
  SettingsRefused(QString key, const QString& character);
  const QString& key() const { return key_; }

 private:
  QString key_;
};

class Settings {
 public:
  explicit Settings(QString path) : path_(std::move(path)) {}

  // The stored value, or the key's own default when the file or the key is absent; a window
  // whose default differs passes it.
  QString read(const keys::Key& key) const;
  QString read(const keys::Key& key, const QString& windowDefault) const;
  // Writes at once; the file is replaced whole, so a crash never leaves half a file.
  // Throws SettingsError when the file cannot be written, SettingsRefused when GBK cannot
  // hold the value.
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
