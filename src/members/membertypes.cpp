/*
 * Validates, adds, changes and deletes member types in 会员类型, and builds the selects the type
 * windows run. checkTypeInput vets the typed texts before a save. addMemberType and
 * changeMemberType then write inside a transaction the caller opens, and changeMemberType's two
 * updates are meant to be committed together. The built-in 计次会员 row is restored by
 * ensureCountCardType and is kept out of deleteMemberType by its own query condition.
 */
#include "members/membertypes.h"

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "shell/membersettings.h"

namespace yl {

bool ensureCountCardType(App& app) {
  if (exists(app.db(), QStringLiteral("select 1 from \"会员类型\" where \"会员类型\" = ?"), {kCountCardType}))
    return false;
  // Both discounts are written: a count card pays no money, so "no discount" is the only sense.
  exec(app.db(), memberTypeRow(kCountCardType, 10, 10));
  return true;
}

// collate nocase in SQLite folds only ASCII letters, so "VIP" and "vip" count as one name while
// other characters must match exactly.
bool memberTypeExists(App& app, const QString& name) {
  return exists(app.db(), QStringLiteral("select 1 from \"会员类型\" where \"会员类型\" = ? collate nocase"),
                {name});
}

std::optional<TypeProblem> checkTypeInput(App& app, const QString& name, const QString& discount,
                                          const QString& goodsDiscount, bool isNew, TypeInput* out) {
  // Checks stop at the first problem, so the window reports one field at a time; only the
  // duplicate-name problem asks for the name to be cleared.
  if (name.isEmpty()) return TypeProblem{QStringLiteral("会员类型名称不能为空！"), TypeField::Name};
  if (isNew && memberTypeExists(app, name))
    return TypeProblem{QStringLiteral("该会员类型已经存在！请重新设定一个新的会员类型名称！"),
                       TypeField::Name, true};
  const auto d = parseDiscount(discount);
  if (!d) return TypeProblem{QStringLiteral("前台营业折扣必须大于0或者小于等于10！"), TypeField::Discount};
  const auto g = parseDiscount(goodsDiscount);
  if (!g)
    return TypeProblem{QStringLiteral("商品销售折扣必须大于0或者小于等于10！"), TypeField::GoodsDiscount};
  // `out` is written only when every check passed, and may be null when the caller only wants the
  // verdict.
  if (out) *out = TypeInput{name, *d, *g};
  return std::nullopt;
}

void addMemberType(App& app, Transaction&, const TypeInput& type) {
  // Checked again at save time because another counter may have added the same name after
  // checkTypeInput ran.
  if (memberTypeExists(app, type.name))
    throw DbError(QStringLiteral("该会员类型已经存在！请重新设定一个新的会员类型名称！"));
  exec(app.db(), memberTypeRow(type.name, type.discount, type.goodsDiscount));
}

int changeMemberType(App& app, Transaction&, const TypeInput& type) {
  // The type row is updated first, so when it is missing the call throws before any member's
  // discounts are touched.
  execExpecting(
      app.db(),
      QStringLiteral("update \"会员类型\" set \"折扣\" = ?, \"商品折扣\" = ? where \"会员类型\" = ?"),
      {type.discount, type.goodsDiscount, type.name}, 1,
      QStringLiteral("会员类型“%1”不存在，没有修改任何内容！").arg(type.name));
  return exec(app.db(),
              QStringLiteral("update \"会员信息\" set \"折扣\" = ?, \"商品折扣\" = ? where \"会员类型\" = ?"),
              {type.discount, type.goodsDiscount, type.name});
}

void deleteMemberType(App& app, const ShownRow& row) {
  BoundQuery shown = whereShown(row);
  // The extra value binds the trailing guard, so a shown row that now holds 计次会员 matches nothing
  // and ends in the same error as a vanished row.
  shown.values << kCountCardType;
  const int n =
      exec(app.db(),
           QStringLiteral("delete from \"会员类型\"") + shown.sql + QStringLiteral(" and \"会员类型\" <> ?"),
           shown.values);
  if (n != 1) throw DbError(QStringLiteral("该会员类型已经不存在，没有删除任何内容！"));
}

BoundQuery memberTypeList() {
  return {QStringLiteral("select * from \"会员类型\" order by rid"), {}};
}

BoundQuery memberTypeNames() {
  // Grouping with min(rid) lists a repeated name once, placed at its earliest entry.
  return {QStringLiteral("select 会员类型 from 会员类型 group by 会员类型 order by min(rid)"), {}};
}

BoundQuery memberTypeNamesExcept(const QString& except) {
  return {
      QStringLiteral("select 会员类型 from 会员类型 where 会员类型 <> ? group by 会员类型 order by min(rid)"),
      {except}};
}

BoundQuery otherMemberTypes(const QString& except) {
  return {QStringLiteral("select distinct \"会员类型\" from \"会员类型\" where \"会员类型\" <> ?"), {except}};
}

BoundQuery typeDiscounts(const QString& type) {
  return {QStringLiteral("select 折扣, 商品折扣 from 会员类型 where 会员类型 = ? order by rid"), {type}};
}

}  // namespace yl
