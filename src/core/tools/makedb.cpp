// Build helper: makes the program folder's shop database from the schema script.
//   yunlang-makedb [--if-absent] <database file> <schema script>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "core/schema.h"
#include "core/sql.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool ifAbsent = args.removeAll(QStringLiteral("--if-absent")) > 0;
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: yunlang-makedb [--if-absent] <database> <script>\n");
    return 2;
  }
  if (ifAbsent && QFileInfo::exists(args[0])) return 0;
  try {
    yl::createDatabase(args[0], yl::readTextFile(args[1]));
  } catch (const yl::DbError& e) {
    std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
    return 1;
  }
  return 0;
}
