#pragma once
// The workstation's settings file myini.ini beside the program, section 程序参数.
// Every read and write opens the file for that one use: a value written by one window is
// what the next read anywhere sees.
//
// The file is a Windows profile file as a shop already has it and edits it by hand: GBK text,
// one key=value line per key, read as the platform's profile reader reads it. Section and key
// names match with ASCII letters without case (a1 is A1); spaces and tabs around a name or value
// do not count; a key given twice, or again in a second 程序参数 section, reads as its first
// copy. A NUL byte ends the text of its line, and what follows it still reads. The file may also
// be Unicode: UTF-16 (little- or big-endian) or UTF-8 behind its byte-order mark, or UTF-8
// without one as earlier versions of this program wrote it ("key = value"): a file whose bytes
// are all valid UTF-8 is UTF-8, anything else is GBK. The section name 程序参数 in GBK begins
// with the byte B3, which no UTF-8 character begins with, so a GBK file holding the section is
// never taken for UTF-8; a file that is ASCII only reads the same either way.
//
// A write changes only the keys it writes: the line of a key's first copy takes the new value
// (the key keeps its spelling), a key the section lacks is added after the section's last key,
// and every other byte of a GBK file stays as it was (comments, other sections, later copies, a
// byte that is no GBK). A Unicode file is written back as GBK text with CRLF line ends, every
// line kept; one that holds text GBK lacks stays in its own encoding, so nothing in it is lost.
// The file is replaced whole (QSaveFile). A value GBK cannot hold is refused before the file is
// touched (SettingsRefused).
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
