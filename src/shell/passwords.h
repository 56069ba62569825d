#pragma once
// Operator passwords. The database keeps a salted PBKDF2-SHA256 hash, never the password
// itself. The login ignores the case of ASCII letters, so the hash is taken of the password
// with its ASCII letters folded to lower case; every other character counts as typed.
#include <QString>

#include "core/characters.h"  // foldAsciiCase

namespace yl {

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of the folded password, fresh salt.
QString hashPassword(const QString& password);

// True when `typed` matches the stored 操作员.密码 value, ASCII letter case ignored. An
// empty or NULL stored value is the empty password (the delivered administrator and the
// one data initialisation writes); a stored value that is not a hash (written before
// hashing) is compared as text.
bool verifyPassword(const QString& typed, const QString& stored);

}  // namespace yl
