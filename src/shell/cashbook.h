#pragma once
// The cash book 收款记录: one row for every sum of money the counter takes in or pays out (an
// order paid in cash, a card charged, arrears collected, goods sold, a daily entry, and their
// reversals). The takings report adds these rows up; every window books them through here.
#include <QVariant>

#include "core/sql.h"

namespace yl {

// One 收款记录 row. A field left unset is written as NULL, as a row that never had it.
struct TakingsEntry {
  QVariant discount = {};  // 优惠: the order number for an order's cash, 0 for a card's charge
  QVariant card = {};      // 卡号
  QVariant name = {};      // 姓名
  QVariant amount = {};    // 金额: negative for money paid back
  QVariant date = {};      // 日期 "yyyy-MM-dd"
  QVariant time = {};      // 时间 "HH:mm:ss"
  QVariant kind = {};      // 类别: 现金, 充值, 现金-撤单, 日常收支-… and the like
  QVariant op = {};        // 经手人
};

// The insert of that row. Inline, as the test shop's seed (core only) writes the same rows.
inline BoundQuery takingsRow(const TakingsEntry& e) {
  return {QStringLiteral("insert into 收款记录 (优惠, 卡号, 姓名, 金额, 日期, 时间, 类别, 经手人) "
                         "values (?, ?, ?, ?, ?, ?, ?, ?)"),
          {e.discount, e.card, e.name, e.amount, e.date, e.time, e.kind, e.op}};
}

}  // namespace yl
