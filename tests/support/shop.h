#pragma once
// A shop to test against: a temporary program folder with a fresh database, scripted
// dialogs, a recording printer, a fixed clock and an operator logged in.
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

#include "platform/app.h"
#include "support/recordingprinter.h"
#include "support/scripteddialogs.h"

namespace yl::test {

class Shop {
 public:
  // The clock stands at 2026-12-12 10:30:00 unless told otherwise; "0001" is logged in.
  explicit Shop(const QString& operatorCode = QStringLiteral("0001"));
  ~Shop();

  App& app() { return *app_; }
  QSqlDatabase& db() { return app_->db(); }
  ScriptedDialogs& dialogs() { return *dialogs_; }
  FixedClock& clock() { return *clock_; }
  RecordingPrinter& printer() { return *printer_; }
  QString folder() const { return dir_.path(); }
  QString path(const QString& rel) const;

  // Writes a settings key (for arranging a test), reads one, or says whether the file has it;
  // keys by the names the file holds.
  void setting(const QString& key, const QString& value);
  QString setting(const QString& key) const { return settingOr(key, QString()); }
  QString settingOr(const QString& key, const QString& def) const;
  bool hasSetting(const QString& key) const;

  static QString templateDatabase();  // made once per test program from the schema script
  static QDateTime defaultNow();

 private:
  QTemporaryDir dir_;
  ScriptedDialogs* dialogs_ = nullptr;
  FixedClock* clock_ = nullptr;
  RecordingPrinter* printer_ = nullptr;
  std::unique_ptr<App> app_;
};

}  // namespace yl::test
