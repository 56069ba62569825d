#pragma once
// The 保存/退出 row of the goods editors, and the save of the goods stock-in windows (new goods, more of a
// goods): the fields read into one stock-in, written in one transaction by the window's own procedure (its
// commit tells the lists), then the unit and remark pick lists read afresh.
#include <QSqlDatabase>

#include "core/sql.h"
#include "stock/goods.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QWidget;

namespace yl {

class App;

// The 保存 and 退出 buttons (goods buttons, under their object names) at the right of a new row
// added to `into`.
void addSaveExitRow(QBoxLayout* into, QWidget* parent, QPushButton*& save, const char* saveName,
                    QPushButton*& quit, const char* quitName);

struct StockEntryFields {
  QLineEdit* code;
  QLineEdit* name;
  QComboBox* unit;
  QLineEdit* cost;
  QLineEdit* price;
  QLineEdit* quantity;
  QComboBox* remark;
  QDateEdit* date;
};

using StockEntryWriter = void (*)(const QSqlDatabase& db, Transaction& tx, const StockEntry& e);

// Writes the stock-in the fields hold through `write`. False when nothing was written: a number
// that is no number or the database refusing, each after its error box.
bool saveStockEntry(App& app, QWidget* owner, const StockEntryFields& f, StockEntryWriter write);

}  // namespace yl
