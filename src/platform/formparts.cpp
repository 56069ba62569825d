/*
 * Creates the widgets several windows share, each under the object name it is given, and wires up
 * two focus behaviours. onLeavingField follows the application's focusChanged signal with one
 * shared "entered" flag per field. leavesField answers the same question for a single focus event.
 * reloadKeepingRow reloads a DataGrid and puts the cursor back on the row with the same key.
 */
#include "platform/formparts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "platform/datagrid.h"

namespace yl {

QMenu* namedMenu(QWidget* owner, const char* name) {
  auto* m = new QMenu(owner);
  m->setObjectName(QString::fromLatin1(name));
  return m;
}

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

QGroupBox* navPanel(QWidget* parent) {
  auto* g = new QGroupBox(QStringLiteral("操作导航"), parent);
  g->setObjectName(QStringLiteral("GroupBox1"));
  return g;
}

QToolButton* menuButton(QWidget* parent, const char* name, const char* text, QMenu* menu) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromUtf8(text));
  // The menu drops down at a press anywhere on the button, with no separate arrow part.
  b->setPopupMode(QToolButton::InstantPopup);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setMenu(menu);
  return b;
}

QLineEdit* namedEdit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QComboBox* pickCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->setEditable(true);
  // Editable, but typed text stays in the edit line and never becomes an item.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QDateEdit* dateBox(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QString::fromLatin1(name));
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  d->setCalendarPopup(true);
  return d;
}

QLabel* redNote(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setWordWrap(true);
  l->setStyleSheet(QStringLiteral("color: red;"));
  return l;
}

void fillButtonRow(QHBoxLayout* row, QWidget* parent, std::initializer_list<RowButton> buttons) {
  // The stretch goes in first, so the buttons that follow stand at the right.
  row->addStretch();
  for (const RowButton& b : buttons) {
    // The new button is written through the reference in RowButton into the caller's own pointer,
    // which gives the window its handle.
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

bool leavesField(const QEvent* e) {
  if (e->type() != QEvent::FocusOut) return false;
  const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
  // A window losing activation or a pop-up opening gives these reasons; every other focus-out,
  // such as Tab or a click, counts as leaving.
  return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

void onLeavingField(QWidget* field, std::function<void()> rule) {
  // The focus has been in the field and not yet left it for another control of the window.
  auto entered = std::make_shared<bool>(field->hasFocus());
  // Connected with the field as context, so the connection ends when the field is destroyed.
  QObject::connect(qApp, &QApplication::focusChanged, field,
                   [field, entered, rule = std::move(rule)](QWidget*, QWidget* to) {
                     if (to == field) {
                       *entered = true;
                       return;
                     }
                     // No focus at all, another window or a pop-up: the field is not left yet.
                     if (!*entered || !to || to->window() != field->window()) return;
                     *entered = false;
                     rule();
                   });
}

void reloadKeepingRow(DataGrid& grid, const QSqlDatabase& db, const QString& sql, const Values& values,
                      const QString& key) {
  // The key value and the row are read before load() replaces the grid's content.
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
  // A vanished row keeps its position within bounds: row 7 with 5 rows left goes to row 4, and row
  // -1 goes to row 0.
  grid.setCurrentRow(std::clamp(row, 0, n - 1));
}

}  // namespace yl
