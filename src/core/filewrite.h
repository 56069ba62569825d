#pragma once
// Every file the program writes (settings, exports, workbooks, the restore copy, backups) is
// written here. The new content goes to a temporary file beside the target; every write and the
// final flush are checked and the data forced to disk before one rename puts it in place. Any
// failure (a full disk above all) discards the temporary file: the old file stays whole and the
// caller reports the failure.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace yl {

// A Chinese sentence for a failed write by the system's error number: disk full, no
// permission, a missing folder, anything else with the number.
QString writeFailureText(int errorNumber);

class WholeFileWriter {
 public:
  explicit WholeFileWriter(const QString& file);
  ~WholeFileWriter();  // not committed: the temporary file is discarded
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  bool open();
  // False once any write has failed; later writes do nothing.
  bool write(const char* data, qint64 size);
  bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
  // Flushes, syncs and renames over the target. False (the old file kept) when anything failed.
  bool commit();
  // Drops what was written; the old file stays.
  void discard();
  // The system's own (English) text, for stderr.
  const QString& errorString() const { return error_; }
  // What the operator is told, in Chinese, by the kind of failure.
  QString operatorText() const { return writeFailureText(errno_); }

 private:
  bool fail(const QString& why);

  QSaveFile file_;
  QString error_;
  int errno_ = 0;
  bool failed_ = false;
};

// Writes `bytes` as the whole new content of `file`. `error` gets the Chinese text of a
// failure; the system's own text goes to stderr.
bool writeFileWhole(const QString& file, const QByteArray& bytes, QString* error = nullptr);
// Copies `source` as the whole new content of `target`. `error` gets the Chinese text of a
// failure (the source unreadable, the disk full …); the system's own text goes to stderr.
bool copyFileWhole(const QString& source, const QString& target, QString* error = nullptr);
// Forces a file that SQLite or another writer made to disk; `error` as above.
bool syncFile(const QString& file, QString* error = nullptr);
// Puts `from` in place of `to` with one rename, replacing an existing `to` atomically: at every
// moment `to` is either the old file or the new one.
bool renameOver(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace yl
