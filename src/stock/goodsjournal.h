#pragma once
// The grid of a goods journal (stock-ins, sales) and the administrator's delete of one of its
// rows, shared by the goods query windows: the rights check, the row picked now, the asking twice, the delete
// in the journal's own procedure (its commit tells the windows that show it) and the success box.
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace yl {

class App;
class DataGrid;

struct JournalDelete {
  QString question;                        // first confirmation
  QString repeated;                        // second confirmation
  std::function<void(qint64 rid)> remove;  // deletes the row and mends what it touched
  QString done;                            // the success box
};

// Sets up a journal grid: the export hint, the error boxes, and the pop-up menu (PopupMenu1,
// kept in `menu`) with its one delete item (N1), which it gives back for the window to connect.
QAction* setUpJournalGrid(App& app, QWidget* owner, DataGrid& grid, QMenu*& menu, const QString& deleteText);

// Deletes the grid's current row as `d` says. False when nothing was deleted (no rights, no
// row, the operator said no, or the database refused after its error box).
bool deleteJournalRow(App& app, QWidget* owner, DataGrid& grid, const JournalDelete& d);

}  // namespace yl
