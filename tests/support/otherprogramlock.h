#pragma once
// Another connection to the shop file holding it exclusively, as another program (a backup
// tool, a second copy) would. The shop's own connection gives up at once instead of waiting
// five seconds per read.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include "core/sql.h"
#include "support/shop.h"

namespace yl::test {

class OtherProgramLock {
 public:
  explicit OtherProgramLock(Shop& shop) : name_(QStringLiteral("other-program-%1").arg(quintptr(this))) {
    exec(shop.db(), QStringLiteral("PRAGMA busy_timeout = 0"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(shop.app().databaseFile());
    EXPECT_TRUE(db.open());
    EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
  }
  OtherProgramLock(const OtherProgramLock&) = delete;
  OtherProgramLock& operator=(const OtherProgramLock&) = delete;
  ~OtherProgramLock() { release(); }

  // Lets the shop have its file again.
  void release() {
    if (name_.isEmpty()) return;
    {
      QSqlDatabase db = QSqlDatabase::database(name_);
      QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
      db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
  }

 private:
  QString name_;
};

}  // namespace yl::test
