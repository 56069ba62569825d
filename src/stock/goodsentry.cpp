/*
 * Builds the 保存/退出 row of the goods editors and books one stock-in from a window's fields. The
 * numbers are parsed first, then the text fields, date and current operator are copied into a
 * StockEntry. The caller's writer runs inside one transaction, and the unit and remark pick lists
 * are refilled only after the commit.
 */
#include "stock/goodsentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "platform/app.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/refillcombo.h"
#include "stock/goodsui.h"

namespace yl {

void addSaveExitRow(QBoxLayout* into, QWidget* parent, QPushButton*& save, const char* saveName,
                    QPushButton*& quit, const char* quitName) {
  addButtonRow(into, parent,
               {{save, saveName, QStringLiteral("保存")}, {quit, quitName, QStringLiteral("退出")}});
  for (QPushButton* b : {save, quit}) b->setMinimumHeight(28);
}

bool saveStockEntry(App& app, QWidget* owner, const StockEntryFields& f, StockEntryWriter write) {
  StockEntry entry;
  // cost, price and quantity go into `entry` first; when they fail to read, the text fields are
  // never read and no transaction is opened.
  if (!readStockNumbers(app, owner, f.cost, f.price, f.quantity, &entry)) return false;
  entry.code = f.code->text();
  entry.name = f.name->text();
  entry.unit = f.unit->currentText();
  entry.remark = f.remark->currentText();
  entry.date = f.date->date();
  entry.operatorCode = app.currentOperator();
  try {
    // commit is reached only when `write` returns; a DbError from it skips the commit and ends in
    // the error box.
    Transaction tx(app.db());
    write(app.db(), tx, entry);
    tx.commit();
  } catch (const DbError& e) {
    showError(app.dialogs(), owner, e.text());
    return false;
  }
  try {
    // The lists are read again so that a new unit or remark appears in them.
    refillKeepingText(f.unit, goodsUnits(app.db()), RefillChoice::First);
    refillKeepingText(f.remark, stockInRemarks(app.db()), RefillChoice::First);
  } catch (const DbError&) {
    // Only the pick lists: the entry is booked, and saying otherwise would invite a second one.
  }
  return true;
}

}  // namespace yl
