/*
 * Sets up a shop for a test: a temporary program folder with database, backup, photo and image
 * subfolders, and a copy of a template database that is built once per test program from the
 * initial schema script. An App is built on that folder with scripted dialogs, a fixed clock and a
 * recording printer, then opens the database and logs the operator in. The setting helpers go
 * through the App's settings, keyed by plain names.
 */
#include "support/shop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "core/schema.h"
#include "core/sql.h"

namespace yl::test {

QDateTime Shop::defaultNow() {
  return QDateTime(QDate(2026, 12, 12), QTime(10, 30, 0));
}

QString Shop::templateDatabase() {
  // The static folder and file outlive every Shop, so each Shop copies the same template instead
  // of running the schema script again.
  static QTemporaryDir dir;
  static QString file;
  if (file.isEmpty()) {
    file = QDir(dir.path()).filePath(QStringLiteral("template.db"));
    createDatabase(file, readTextFile(QStringLiteral(YL_INITIAL_SQL)));
  }
  return file;
}

Shop::Shop(const QString& operatorCode) {
  QDir d(dir_.path());
  for (const char* sub : {"database", "backup", "photo", "image"}) d.mkpath(QString::fromLatin1(sub));
  QFile::copy(templateDatabase(), d.filePath(QStringLiteral("database/database.db")));
  QFile::setPermissions(d.filePath(QStringLiteral("database/database.db")),
                        QFile::ReadOwner | QFile::WriteOwner);
  auto dialogs = std::make_unique<ScriptedDialogs>();
  auto clock = std::make_unique<FixedClock>(defaultNow());
  // Raw pointers are taken before the objects move into the App; they stay valid only while app_
  // lives.
  dialogs_ = dialogs.get();
  clock_ = clock.get();
  app_ = std::make_unique<App>(dir_.path(), std::move(dialogs), std::move(clock));
  auto printer = std::make_unique<RecordingPrinter>();
  printer_ = printer.get();
  app_->setPrinter(std::move(printer));
  app_->dm().open(app_->databaseFile());
  app_->setLogin(operatorCode, QString());
}

Shop::~Shop() {
  // The App goes before the temporary folder its database lives in is removed.
  app_.reset();
}

QString Shop::path(const QString& rel) const {
  return QDir(dir_.path()).filePath(rel);
}

namespace {

// A test names a key as the file holds it, so it checks the table's names too.
template <class F>
auto byName(const QString& name, F use) {
  const QByteArray utf8 = name.toUtf8();
  // The key points into utf8, which lives only for this call, so `use` must not keep the key.
  return use(keys::SettingKey{utf8.constData(), ""});
}

}  // namespace

void Shop::setting(const QString& key, const QString& value) {
  byName(key, [&](const keys::SettingKey& k) { app_->settings().write(k, value); });
}

QString Shop::settingOr(const QString& key, const QString& def) const {
  return byName(key, [&](const keys::SettingKey& k) { return app_->settings().read(k, def); });
}

bool Shop::hasSetting(const QString& key) const {
  return byName(key, [&](const keys::SettingKey& k) { return app_->settings().contains(k); });
}

}  // namespace yl::test
