#pragma once
// Arranging price-list items and reading them back, for the stock tests.
#include <QAction>
#include <QApplication>
#include <QSqlRecord>
#include <functional>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "support/drivers.h"
#include "support/shop.h"

namespace yl::test {

struct ItemRow {
  QString name, number, group;
  double price = 10;
};

inline qint64 addItem(Shop& shop, const ItemRow& r) {
  exec(
      shop.db(),
      QStringLiteral("insert into \"服装类型\" (\"服装类型\", \"编号\", \"服务项目\", \"价格\", \"享受折扣\","
                     " \"支持计次\", \"折算次数\") values (?, ?, ?, ?, 1, '是', 1)"),
      {r.name, r.number, r.group, r.price});
  return value(shop.db(), QStringLiteral("select max(\"id\") from \"服装类型\"")).toLongLong();
}

inline std::vector<QSqlRecord> items(Shop& shop, const QString& where = QString(),
                                     const Values& values = {}) {
  return rows(shop.db(),
              QStringLiteral("select * from \"服装类型\" ") + where + QStringLiteral(" order by \"id\""),
              values);
}

inline int count(Shop& shop, const char* table) {
  return value(shop.db(), QStringLiteral("select count(*) from \"%1\"").arg(QString::fromUtf8(table)))
      .toInt();
}

// The stock (数量) of the material named `name`.
inline double materialQuantity(Shop& shop, const char* name) {
  return value(shop.db(), QStringLiteral("select 数量 from 用料管理 where 用料名称 = ?"),
               {QString::fromUtf8(name)})
      .toDouble();
}

// Triggers the action named `name` below `root` (pop-up entries of a window).
inline void triggerNamed(QWidget* root, const char* name) {
  auto* a = find<QAction>(root, QString::fromLatin1(name));
  ASSERT_NE(a, nullptr) << name;
  a->trigger();
}

// The grid row whose `field` shows `text`; -1 when none.
inline int rowWith(DataGrid* grid, const QString& field, const QString& text) {
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->text(r, field) == text) return r;
  return -1;
}

// The control named `name` (or a part of it, as a combo box's edit) has the focus.
inline bool hasFocus(QWidget* root, const char* name) {
  QWidget* c = findControl(root, QString::fromLatin1(name));
  QWidget* f = QApplication::focusWidget();
  return c && f && (f == c || c->isAncestorOf(f) || f->focusProxy() == c || c->focusProxy() == f);
}

}  // namespace yl::test
