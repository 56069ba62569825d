/*
 * Builds the bound insert of one 收款记录 row, with the values bound in column order.
 */
#include "shell/cashbook.h"

namespace yl {

BoundQuery takingsRow(const TakingsEntry& e) {
  return {QStringLiteral("insert into 收款记录 (优惠, 卡号, 姓名, 金额, 日期, 时间, 类别, 经手人) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?)"),
          {e.discount, e.card, e.name, e.amount, e.date, e.time, e.kind, e.op}};
}

}  // namespace yl
