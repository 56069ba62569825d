#pragma once
// The grid of a goods journal (stock-ins, sales) and the administrator's delete of one of its
// rows, shared by the goods query windows: the rights check, the row picked now, the asking twice, the delete
// in the journal's own procedure (its commit tells the windows that show it) and the success box.
#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/sql.h"

class QMenu;
class QWidget;

namespace yl {

class App;
class DataGrid;

struct JournalDelete {
  QString question;                                 // first confirmation
  QString repeated;                                 // second confirmation
  QStringList shownFields;                          // what the row is told by, beside its key
  std::function<void(const ShownRow& row)> remove;  // deletes the row and mends what it touched
  QString done;                                     // the success box
};

// Sets up a journal grid: the export hint, the error boxes, and the pop-up menu (PopupMenu1,
// kept in `menu`) with its one delete item (N1), which it gives back for the window to connect.
QAction* setUpJournalGrid(App& app, QWidget* owner, DataGrid& grid, QMenu*& menu, const QString& deleteText);

// Wires a goods journal window's buttons to its handlers: 查询 (BitBtn4), 删除 (BitBtn2 and the
// grid's delete item `del`), 导出到EXCEL (BitBtn3) and 退出 (BitBtn1, closes).
template <class W>
void wireGoodsJournalButtons(W* w, QAction* del) {
  QObject::connect(w->BitBtn4, &QPushButton::clicked, w, &W::BitBtn4Click);
  QObject::connect(w->BitBtn2, &QPushButton::clicked, w, &W::BitBtn2Click);
  QObject::connect(del, &QAction::triggered, w, &W::BitBtn2Click);
  QObject::connect(w->BitBtn3, &QPushButton::clicked, w, &W::BitBtn3Click);
  QObject::connect(w->BitBtn1, &QPushButton::clicked, w, &QDialog::reject);
}

// Deletes the grid's current row as `d` says. False when nothing was deleted (no rights, no
// row, the operator said no, or the database refused after its error box).
bool deleteJournalRow(App& app, QWidget* owner, DataGrid& grid, const JournalDelete& d);

}  // namespace yl
