#include "stock/goodsentry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "platform/app.h"
#include "platform/errors.h"
#include "stock/goodsui.h"

namespace yl {

bool saveStockEntry(App& app, QWidget* owner, const StockEntryFields& f, StockEntryWriter write) {
  StockEntry entry;
  if (!readStockNumbers(app, owner, f.cost, f.price, f.quantity, &entry)) return false;
  entry.code = f.code->text();
  entry.name = f.name->text();
  entry.unit = f.unit->currentText();
  entry.remark = f.remark->currentText();
  entry.date = f.date->date();
  entry.operatorCode = app.currentOperator();
  try {
    Transaction tx(app.db());
    write(app.db(), tx, entry);
    tx.commit();
  } catch (const DbError& e) {
    showError(app.dialogs(), owner, e.text());
    return false;
  }
  app.notifyChanged({QStringLiteral("商品管理"), QStringLiteral("商品入库记录")});
  refillCombo(f.unit, goodsUnits(app.db()));
  refillCombo(f.remark, stockInRemarks(app.db()));
  return true;
}

}  // namespace yl
