// Writes the import template workbooks into the program folder at build time.
#include <QCoreApplication>
#include <cstdio>

#include "app/importtemplates.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: yunlang-maketemplates <program folder>\n");
    return 2;
  }
  QString error;
  if (!yl::writeImportTemplates(QString::fromLocal8Bit(argv[1]), &error)) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
