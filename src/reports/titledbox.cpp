/*
 * Wraps one content widget in a group box with a UTF-8 title and Latin-1 object name, inside a
 * vertical layout.
 */
#include "reports/titledbox.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace yl {

QGroupBox* titledBox(QWidget* parent, const char* name, const char* title, QWidget* content) {
  auto* b = new QGroupBox(QString::fromUtf8(title), parent);
  b->setObjectName(QString::fromLatin1(name));
  auto* l = new QVBoxLayout(b);
  l->addWidget(content);
  return b;
}

}  // namespace yl
