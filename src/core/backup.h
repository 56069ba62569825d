#pragma once
// Consistent copies of the shop database, made through SQLite while the connection is open.
#include <QSqlDatabase>
#include <QString>

namespace yl {

// Writes a complete copy of the open database to `target`, replacing a file of that name.
// The copy is made beside the target first and renamed into place, so a failure never
// leaves a half-written backup under the target's name. Returns false on any failure.
bool backupDatabase(const QSqlDatabase& db, const QString& target);

}  // namespace yl
