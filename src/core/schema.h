#pragma once
// Making a shop database from the delivered schema script.
#include <QString>

namespace yl {

// Creates `file` from the statements of `script` (tables, indexes, delivered rows), in one
// transaction and through a temporary file, so a failure never leaves a half-made database.
// Throws DbError.
void createDatabase(const QString& file, const QString& script);
QString readTextFile(const QString& path);

}  // namespace yl
