#include "platform/formparts.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "platform/datagrid.h"

namespace yl {

QAction* namedAction(QMenu* menu, const char* name, const char* text) {
  QAction* a = menu->addAction(QString::fromUtf8(text));
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

QPushButton* navButton(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setMinimumHeight(30);
  return b;
}

void fillButtonRow(QHBoxLayout* row, QWidget* parent, std::initializer_list<RowButton> buttons) {
  row->addStretch();
  for (const RowButton& b : buttons) {
    b.button = new QPushButton(b.text, parent);
    b.button->setObjectName(QString::fromLatin1(b.name));
    row->addWidget(b.button);
  }
}

QHBoxLayout* addButtonRow(QBoxLayout* into, QWidget* parent, std::initializer_list<RowButton> buttons) {
  auto* row = new QHBoxLayout();
  fillButtonRow(row, parent, buttons);
  into->addLayout(row);
  return row;
}

void refillKeepingText(QComboBox* combo, const QStringList& items) {
  const QString typed = combo->currentText();
  combo->clear();
  combo->addItems(items);
  combo->setEditText(typed);
}

bool leavesField(const QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
  return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

void reloadKeepingRow(DataGrid& grid, const QSqlDatabase& db, const QString& sql, const Values& values,
                      const QString& key) {
  const QVariant id = grid.value(key);
  const int row = grid.currentRow();
  grid.load(db, sql, values);
  const int n = grid.rowCount();
  if (n == 0) return;
  for (int r = 0; r < n; ++r)
    if (id.isValid() && grid.value(r, key) == id) {
      grid.setCurrentRow(r);
      return;
    }
  grid.setCurrentRow(std::clamp(row, 0, n - 1));
}

}  // namespace yl
