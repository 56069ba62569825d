/*
 * Builds the pieces the counter's tick lists share: a button that Enter leaves alone, a case-blind
 * text sort for the headings, and the select-all box. rememberSelectAll writes the box's state
 * under a setting on each click, and applySelectAll reads that setting back after each load, so
 * every reload ticks the lines as the operator last chose.
 */
#include "counter/tickedlist.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

#include "core/settings.h"
#include "platform/app.h"
#include "platform/checklistview.h"

namespace yl {

QPushButton* tickButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAutoDefault(false);  // Enter in an edit presses no button of its own accord
  return b;
}

void sortByTextIgnoringCase(CheckListView* list) {
  // Cells are compared as text, so numbers sort as text: "10" comes before "9".
  list->setSortComparison([list](int a, int b, const QString& field) {
    return list->value(a, field).toString().compare(list->value(b, field).toString(), Qt::CaseInsensitive) <
           0;
  });
}

void rememberSelectAll(App& app, CheckListView* list, const keys::SettingKey& key) {
  QObject::connect(list->selectAllBox(), &QCheckBox::clicked, list, [&app, key](bool on) {
    try {
      app.settings().write(key, on ? QStringLiteral("是") : QStringLiteral("否"));
    } catch (...) {
      // The switch only remembers the operator's habit.
    }
  });
}

// When the setting cannot be read, the key's default text is used. Only "是" ticks the lines; any
// other text leaves them all unticked.
void applySelectAll(App& app, CheckListView* list, const keys::SettingKey& key) {
  QString on;
  try {
    on = app.settings().read(key);
  } catch (...) {
    on = QString::fromUtf8(key.def);
  }
  const bool all = on == QStringLiteral("是");
  list->selectAllBox()->setChecked(all);
  list->setAllChecked(all);
}

}  // namespace yl
