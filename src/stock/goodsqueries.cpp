/*
 * Builds the bound SQL of the goods sale window and of the stock-in and sales queries. Each
 * function returns the statement text together with its values. The filtered ones append the
 * QueryFilter's where clause and take its values from the same filter, so the placeholders and
 * values stay in step.
 */
#include "stock/goodsqueries.h"

#include "platform/filter.h"

namespace yl {

BoundQuery goodsSaleMembers(const QString& typed) {
  QueryFilter f;
  // Count-card members (会员类型 计次会员) are left out whatever is typed.
  f.contains(QStringList{QStringLiteral("身份证号"), QStringLiteral("会员卡号"), QStringLiteral("会员姓名"),
                         QStringLiteral("联系电话")},
             typed.trimmed())
      .notEquals(QStringLiteral("会员类型"), QStringLiteral("计次会员"));
  return {QStringLiteral("select * from 会员信息") + f.where(), f.values()};
}

BoundQuery goodsSaleWalkIns(const QString& typed) {
  const QString t = typed.trimmed();
  QueryFilter f;
  f.contains(QStringList{QStringLiteral("会员姓名"), QStringLiteral("备注2")}, t);
  // With no text, rows whose name and 备注2 are both null are kept out of the list.
  if (t.isEmpty()) f.condition(QStringLiteral("会员姓名 is not null or 备注2 is not null"));
  return {QStringLiteral("select 会员姓名, 备注2 from 商品顾客索引") + f.where(), f.values()};
}

BoundQuery goodsByName(const QString& typed) {
  QueryFilter f;
  // Unlike the finders above, the text is not trimmed, so leading or trailing blanks must match.
  f.containsAsTyped(QStringLiteral("商品名称"), typed);
  return {QStringLiteral("select * from 商品管理") + f.where(), f.values()};
}

BoundQuery goodsForSaleLine(const QString& code) {
  // The code is bound as a value and matched exactly; an unknown code gives no row.
  return {QStringLiteral("select 商品编号, 商品名称, 单位, 数量, 售价 from 商品管理 where 商品编号 = ?"),
          {code}};
}

BoundQuery goodsSaleSalespeople() {
  return {QStringLiteral("select 业务员 from 业务员 order by rid"), {}};
}

BoundQuery goodsSalesLines(const QueryFilter& f) {
  return {QStringLiteral("select * from 商品销售记录") + f.where() + QStringLiteral(" order by 日期"),
          f.values()};
}

BoundQuery goodsNamesIn(GoodsJournal journal) {
  if (journal == GoodsJournal::StockIns)
    return {QStringLiteral("select distinct 商品名称 from 商品入库记录 order by 商品名称"), {}};
  return {QStringLiteral("select distinct 商品名称 from 商品销售记录 order by 商品名称"), {}};
}

BoundQuery goodsStockInLines(const QueryFilter& f) {
  return {QStringLiteral("select * from 商品入库记录") + f.where() + QStringLiteral(" order by 日期"),
          f.values()};
}

BoundQuery goodsSalesSums(const QueryFilter& f) {
  // sum over no rows is null, so coalesce turns it into 0; an aggregate needs no order clause.
  return {QStringLiteral("select coalesce(sum(总进价), 0), coalesce(sum(总售价), 0) from 商品销售记录") +
              f.where(),
          f.values()};
}

BoundQuery goodsSalesCustomers() {
  return {QStringLiteral("select distinct 会员姓名 from 商品销售记录 order by 会员姓名"), {}};
}

}  // namespace yl
