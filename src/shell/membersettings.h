#pragma once
// The rows of the member settings tables, written by the member windows, the data
// initialisation and the test shop's seed (core only, hence inline): a member type
// (会员类型) and the points parameters (会员参数).
#include <QVariant>

#include "core/sql.h"

namespace yl {

inline BoundQuery memberTypeRow(const QVariant& name, const QVariant& discount,
                                const QVariant& goodsDiscount) {
  return {QStringLiteral("insert into 会员类型 (会员类型, 折扣, 商品折扣) values (?, ?, ?)"),
          {name, discount, goodsDiscount}};
}

// 计次积分比例, 积分比例, 贡献积分, 方式: the table holds one such row.
inline BoundQuery pointsParamsRow(const QVariant& countRatio, const QVariant& ratio, const QVariant& referral,
                                  const QVariant& mode) {
  return {QStringLiteral("insert into 会员参数 (计次积分比例, 积分比例, 贡献积分, 方式) values (?, ?, ?, ?)"),
          {countRatio, ratio, referral, mode}};
}

}  // namespace yl
