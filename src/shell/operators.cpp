/*
 * Builds the SQL for table 操作员 and runs every write inside a Transaction. Each write commits only
 * after its checks and statements have passed, so a thrown DataChanged comes before the commit.
 * The insert and update column lists are generated from kPermissionCount. The flag values
 * therefore bind by position after the code, name and optional password. Passwords are hashed
 * before binding and checked with verifyPassword.
 */
#include "shell/operators.h"

#include "shell/passwords.h"
#include "shell/permissions.h"

namespace yl {

namespace {

// With 35 flags this gives 38 columns and 38 marks: code, name, password, then "1" … "35". The
// flags must hold 35 values in column order.
QString insertSql() {
  QString cols = QStringLiteral("\"操作员\", \"姓名\", \"密码\"");
  QString marks = QStringLiteral("?, ?, ?");
  for (int n = 1; n <= kPermissionCount; ++n) {
    cols += QStringLiteral(", \"%1\"").arg(n);
    marks += QStringLiteral(", ?");
  }
  return QStringLiteral("insert into \"操作员\" (%1) values (%2)").arg(cols, marks);
}

// The where mark comes last. The bound values are 37 without a password or 38 with one, followed
// by the edited code.
QString updateSql(bool withPassword) {
  QString sets = QStringLiteral("\"操作员\" = ?, \"姓名\" = ?");
  if (withPassword) sets += QStringLiteral(", \"密码\" = ?");
  for (int n = 1; n <= kPermissionCount; ++n) sets += QStringLiteral(", \"%1\" = ?").arg(n);
  return QStringLiteral("update \"操作员\" set %1 where \"操作员\" = ?").arg(sets);
}

QString goneText(const QString& code) {
  return QStringLiteral("操作人员“%1”已经不存在！").arg(code);
}

}  // namespace

BoundQuery operatorRow(const QString& code) {
  return {QStringLiteral("select * from \"操作员\" where \"操作员\" = ?"), {code}};
}

BoundQuery operatorList() {
  return {
      QStringLiteral("select \"操作员\", \"姓名\" from \"操作员\" where \"操作员\" <> ? order by \"操作员\""),
      {kAdministratorCode}};
}

BoundQuery operatorLogins() {
  return {QStringLiteral("select \"操作员\", \"密码\" from \"操作员\""), {}};
}

BoundQuery operatorName(const QString& code) {
  return {QStringLiteral("select \"姓名\" from \"操作员\" where \"操作员\" = ?"), {code}};
}

QVariant storedPassword(const QSqlDatabase& db, const QString& code) {
  return value(db, QStringLiteral("select \"密码\" from \"操作员\" where \"操作员\" = ?"), {code});
}

bool operatorExists(const QSqlDatabase& db, const QString& code) {
  return exists(db, QStringLiteral("select \"操作员\" from \"操作员\" where \"操作员\" = ?"), {code});
}

void addOperator(const QSqlDatabase& db, const QString& code, const QString& name, const QString& password,
                 const QVariantList& flags) {
  Transaction tx(db);
  // Another window may have added the code since the window checked it.
  if (operatorExists(db, code)) throw DataChanged(QStringLiteral("此编号已经存在！"));
  // Code, name and hashed password come first, then the flags, matching the column order of
  // insertSql.
  Values v{code, name, hashPassword(password)};
  v << flags;
  exec(db, insertSql(), v);
  tx.commit();
}

void saveOperator(const QSqlDatabase& db, const QString& edited, const QString& code, const QString& name,
                  const std::optional<QString>& password, const QVariantList& flags) {
  Transaction tx(db);
  Values v{code, name};
  if (password) v << hashPassword(*password);
  v << flags;
  // The edited code goes last for the where clause. updateSql(password.has_value()) keeps the
  // number of marks equal to the size of v.
  v << edited;
  // Exactly one row must change. Zero rows means the edited code is gone, and the message names
  // it.
  execExpecting(db, updateSql(password.has_value()), v, 1, goneText(edited));
  tx.commit();
}

void deleteOperator(const QSqlDatabase& db, const QString& code, const QVariant& shownName) {
  // The shown name goes with the code, so a row whose code now carries another name is not
  // deleted.
  deleteShownRow(db, QStringLiteral("delete from \"操作员\""),
                 {QStringLiteral("操作员"), code, {{QStringLiteral("姓名"), shownName}}}, goneText(code));
}

void changeOperatorPassword(const QSqlDatabase& db, const QString& code, const QString& oldPassword,
                            const QString& newPassword) {
  Transaction tx(db);
  // For an unknown code the stored value is invalid and its text is empty, so an empty old
  // password passes here. The update then changes no row and execExpecting reports the operator
  // gone.
  if (!verifyPassword(oldPassword, storedPassword(db, code).toString()))
    throw DataChanged(
        QStringLiteral("操作人员“%1”的密码已经在别处修改或者该操作人员已经不存在，没有保存！").arg(code));
  execExpecting(db, QStringLiteral("update \"操作员\" set \"密码\" = ? where \"操作员\" = ?"),
                {hashPassword(newPassword), code}, 1, goneText(code));
  tx.commit();
}

}  // namespace yl
