#pragma once
// Points earned by an amount, from the one-row table 会员参数: the intake lines and the goods
// sale give points by the same rule.
#include <QString>
#include <optional>

#include "core/sql.h"

namespace yl {

// The points parameters of 会员参数.
struct PointsRule {
  int way = 1;            // 方式: 1 rounds, anything else cuts off
  double ratio = 0;       // 积分比例: yuan per point
  double countRatio = 0;  // 计次积分比例: uses per point
};

// The parameters, or nullopt when the table has no row; the query reads them.
BoundQuery pointsRuleQuery();
std::optional<PointsRule> readPointsRule(const QSqlDatabase& db);

// Points of `amount` (text as typed or shown) for a member of `memberType` (计次会员 uses
// the count ratio): "" when the amount is empty; "0" when there is no rule, when the ratio is
// 0 or less, or when the amount does not parse; otherwise amount ÷ ratio as a whole number,
// rounded (方式 1) or cut off (other 方式).
QString pointsFromRule(const QString& amount, const QString& memberType,
                       const std::optional<PointsRule>& rule);

// The same, reading the rule from the database.
QString PointsForAmount(const QSqlDatabase& db, const QString& amount, const QString& memberType);

}  // namespace yl
