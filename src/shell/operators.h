#pragma once
// The operators (操作员): their rows, the list of the operators window, and every write to them
// (add, edit, delete, a new password), each a named statement the windows run. Passwords are
// stored hashed (passwords.h); the permission flags are columns "1" … "35".
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <optional>

#include "core/sql.h"

namespace yl {

// The administrator, who is never listed, edited or deleted here.
inline const QString kAdministratorCode = QStringLiteral("0001");

// Every column of operator `code`: name, stored password and the flags; no row when unknown.
BoundQuery operatorRow(const QString& code);
// The operators window's list: code and name of every operator but the administrator, by code.
BoundQuery operatorList();
// The login's list: every operator's code and stored password, as stored; the name of one.
BoundQuery operatorLogins();
BoundQuery operatorName(const QString& code);
// The stored password of operator `code` (an invalid value when unknown).
QVariant storedPassword(const QSqlDatabase& db, const QString& code);
bool operatorExists(const QSqlDatabase& db, const QString& code);

// Adds an operator with `password` hashed and the flags (column 1 first), in one
// transaction; a code another window added meanwhile throws DataChanged("此编号已经存在！").
void addOperator(const QSqlDatabase& db, const QString& code, const QString& name, const QString& password,
                 const QVariantList& flags);
// Saves operator `edited` as `code` with its name, flags and, when given, a new password; an
// operator already gone throws DataChanged.
void saveOperator(const QSqlDatabase& db, const QString& edited, const QString& code, const QString& name,
                  const std::optional<QString>& password, const QVariantList& flags);
// Deletes the operator the list showed (its code, with the name shown beside it); one gone,
// or a code given to someone else since, throws DataChanged.
void deleteOperator(const QSqlDatabase& db, const QString& code, const QVariant& shownName);
// Stores `newPassword` for operator `code` when `oldPassword` still matches the stored one,
// checked again inside the write's transaction: a password changed meanwhile or an operator
// gone throws DataChanged and nothing is written.
void changeOperatorPassword(const QSqlDatabase& db, const QString& code, const QString& oldPassword,
                            const QString& newPassword);

}  // namespace yl
