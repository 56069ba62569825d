/*
 * Sets up the pop-up delete menu of a goods journal grid and runs one administrator delete. The
 * order is rights first, then the row picked now, two confirmations, the journal's own remove
 * function, and a success box only when remove returned without a DbError.
 */
#include "stock/goodsjournal.h"

#include <QMenu>

#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "shell/procedures.h"
#include "stock/goodsui.h"

namespace yl {

QAction* setUpJournalGrid(App& app, QWidget* owner, DataGrid& grid, QMenu*& menu, const QString& deleteText) {
  grid.setHint(QStringLiteral("双击表格可导出到EXCEL"));
  grid.setDialogs(&app.dialogs());
  menu = new QMenu(owner);
  menu->setObjectName(QStringLiteral("PopupMenu1"));
  // The action is handed back unconnected; the window wires it to its delete handler.
  QAction* del = goodsMenuItem(menu, "N1", deleteText);
  grid.setPopupMenu(menu);
  return del;
}

bool deleteJournalRow(App& app, QWidget* owner, DataGrid& grid, const JournalDelete& d) {
  if (!RequireAdministrator(
          app, owner, QStringLiteral("只有系统管理员有删除权限！请用系统管理员身份登陆后进行删除操作！")))
    return false;
  // The row picked now is the one deleted.
  const ShownRow shown = grid.shownRow(QStringLiteral("rid"), d.shownFields);
  // An invalid key means no row is picked: nothing is asked and nothing is deleted.
  if (!shown.key.isValid()) return false;
  if (!ConfirmGoodsDelete(app, owner, d.question, d.repeated)) return false;
  try {
    d.remove(shown);
  } catch (const DbError& e) {
    showError(app.dialogs(), owner, e.text());
    return false;
  }
  app.dialogs().message(owner, d.done, QStringLiteral("提示"), Icon::Information);
  return true;
}

}  // namespace yl
