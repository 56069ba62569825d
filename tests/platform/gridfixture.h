#pragma once
// Order lines in the shop database and a grid over them, as the report windows show them.
#include <QSqlQueryModel>
#include <memory>

#include "core/sql.h"
#include "platform/datagrid.h"
#include "support/printers.h"
#include "support/shop.h"

namespace yl::test {

struct Line {
  Line(QString serial, QString name, QString paid, double quantity, double total, QString note = QString())
      : serial(std::move(serial)),
        name(std::move(name)),
        paid(std::move(paid)),
        quantity(quantity),
        total(total),
        note(std::move(note)) {}
  QString serial;  // 流水号 (text)
  QString name;    // 顾客姓名
  QString paid;    // 付款情况
  double quantity;
  double total;
  QString note;  // 备注
};

inline void addLines(Shop& shop, const std::vector<Line>& lines) {
  Transaction tx(shop.db());
  for (const Line& l : lines)
    exec(shop.db(),
         "insert into 收衣明细 (流水号, 顾客姓名, 付款情况, 数量, 总价格, 备注, 收衣日期) values (?, ?, ?, "
         "?, ?, ?, ?)",
         {l.serial, l.name, l.paid, l.quantity, l.total, l.note, QStringLiteral("2026-12-12")});
  tx.commit();
}

inline std::unique_ptr<QSqlQueryModel> linesModel(Shop& shop,
                                                  const QString& day = QStringLiteral("2026-12-12")) {
  auto model = std::make_unique<QSqlQueryModel>();
  loadQuery(*model, shop.db(), "select * from 收衣明细 where 收衣日期 = ? order by rid", {day});
  return model;
}

// The columns of an order-line report: a label, a count and two sums in the footer.
inline std::vector<GridColumn> lineColumns() {
  return {
      GridColumn(QStringLiteral("付款情况"), QString(), 70),
      GridColumn(QStringLiteral("流水号"), QString(), 80),
      GridColumn(QStringLiteral("顾客姓名"), QString(), 90).count(),
      GridColumn(QStringLiteral("备注"), QStringLiteral("备注(瑕疵)"), 120)
          .label(QStringLiteral("合计数量/价格")),
      GridColumn(QStringLiteral("数量"), QString(), 50).right().sum(),
      GridColumn(QStringLiteral("总价格"), QStringLiteral("总价格(元)"), 70).right().sum(),
  };
}

}  // namespace yl::test
