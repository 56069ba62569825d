/*
 * Turns an amount into points by the one-row table 会员参数: readPointsRule reads 方式 and the two
 * ratios from the first row, pointsFromRule divides the trimmed amount by the ratio for the member
 * type and rounds or cuts it, and PointsForAmount chains the two. pointsFromRule takes the rule as
 * a value, so it runs without a database.
 */
#include "shell/pointsforamount.h"

#include "core/numbers.h"
#include "core/sql.h"

namespace yl {

BoundQuery pointsRuleQuery() {
  return {QStringLiteral("select 方式, 积分比例, 计次积分比例 from 会员参数"), {}};
}

std::optional<PointsRule> readPointsRule(const QSqlDatabase& db) {
  const auto r = rows(db, pointsRuleQuery());
  if (r.empty()) return std::nullopt;
  PointsRule rule;
  rule.way = static_cast<int>(r.front().value(0).toDouble());
  rule.ratio = r.front().value(1).toDouble();
  rule.countRatio = r.front().value(2).toDouble();
  return rule;
}

QString pointsFromRule(const QString& amount, const QString& memberType,
                       const std::optional<PointsRule>& rule) {
  const QString a = amount.trimmed();
  if (a.isEmpty()) return QString();
  if (!rule) return QStringLiteral("0");
  const double ratio = memberType.trimmed() == QStringLiteral("计次会员") ? rule->countRatio : rule->ratio;
  // A ratio of 0 never comes from the points settings; a ratio of 0 or less gives nothing
  // rather than a division by zero or negative points.
  if (!(ratio > 0)) return QStringLiteral("0");
  const auto value = parseNumber(a);
  if (!value) return QStringLiteral("0");
  // The quotient is written by numText and parsed back before rounding, so rounding works on the
  // number as numText writes it: 25 ÷ 10 gives 2.5, which becomes 3 with 方式 1 and 2 otherwise.
  const double p = parseNumber(numText(*value / ratio)).value_or(0);
  const double points = rule->way == 1 ? roundHalfUp(p) : truncate(p);
  return numText(points);
}

QString PointsForAmount(const QSqlDatabase& db, const QString& amount, const QString& memberType) {
  if (amount.trimmed().isEmpty()) return QString();
  return pointsFromRule(amount, memberType, readPointsRule(db));
}

}  // namespace yl
