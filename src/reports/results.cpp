#include "reports/results.h"

#include "core/sql.h"
#include "reports/historyqueries.h"

namespace yl {

namespace {

// Rows without a salesperson form one group with an empty name. coalesce() drops the column's
// NOCASE, so it is named again: the groups compare names as the filters do ("Bob" is "bob").
const char* const kSalesperson = "coalesce(业务员, '') collate nocase";

QString perSalesperson(const QString& sums, const QString& table, const QueryFilter& f) {
  const QString who = QString::fromUtf8(kSalesperson);
  return QStringLiteral("select ") + who + QStringLiteral(" as 业务员, ") + sums + QStringLiteral(" from ") +
         table + f.where() + QStringLiteral(" group by ") + who + QStringLiteral(" order by 1");
}

// The order-line columns the detail grids show or read (付款情况 colours unpaid lines red; id
// keys the commission overwrite): a million lines load far faster without the other columns.
const char* const kLineDetailColumns =
    "rid, id, 付款情况, 业务员, 收衣单号, 会员卡号, 顾客姓名, 联系电话, 服装类型, 服务项目, 品牌, 服装颜色, "
    "附件, "
    "备注, 折前价格, 折扣, 价格, 次数, 数量, 总价格, 总次数, 收衣日期, 收衣时间, 收衣经手人, 衣架, "
    "预计取衣时间, "
    "备注1, 技师, 技师提成, 助理, 助理提成";

}  // namespace

QueryFilter resultLines(QueryFilter conditions) {
  conditions.equals(QStringLiteral("撤单标志"), QStringLiteral("否"));
  return conditions;
}

QueryFilter resultCharges(QueryFilter conditions, bool newCard) {
  conditions.equals(QStringLiteral("新卡"), newCard);
  return conditions;
}

QString lineResultSql(const QueryFilter& lines) {
  return perSalesperson(QStringLiteral("sum(总价格) as 总金额, sum(总次数) as 总次数"),
                        QStringLiteral("收衣明细"), lines);
}

QString chargeResultSql(const QueryFilter& charges) {
  return perSalesperson(QStringLiteral("sum(充值金额) as 总金额"), QStringLiteral("充值记录"), charges);
}

QString goodsResultSql(const QueryFilter& sales) {
  return perSalesperson(QStringLiteral("sum(折后金额) as 总金额"), QStringLiteral("商品销售记录"), sales);
}

QString lineDetailSql(const QueryFilter& lines) {
  return QStringLiteral("select ") + QString::fromUtf8(kLineDetailColumns) +
         QStringLiteral(" from 收衣明细") + lines.where() + QStringLiteral(" order by 收衣日期, rid");
}

QString chargeDetailSql(const QueryFilter& charges) {
  return QStringLiteral("select * from 充值记录") + charges.where() + QStringLiteral(" order by 日期, rid");
}

QString goodsDetailSql(const QueryFilter& sales) {
  return overviewGoods(sales).sql;
}

QueryFilter commissionLines(const QDate& from, const QDate& to) {
  // Every line taken in over the range counts with its stored commission, paid or not,
  // handed out or not; only cancelled lines are left out.
  QueryFilter f;
  f.dateRange(QStringLiteral("收衣日期"), from, to).equals(QStringLiteral("撤单标志"), QStringLiteral("否"));
  return f;
}

QString commissionTotalSql(const QueryFilter& lines, bool assistant) {
  const QString who = assistant ? QStringLiteral("助理") : QStringLiteral("技师");
  const QString key = QStringLiteral("coalesce(") + who + QStringLiteral(", '') collate nocase");
  return QStringLiteral("select ") + key + QStringLiteral(" as ") + who + QStringLiteral(", sum(") + who +
         QStringLiteral("提成) as 总提成 from 收衣明细") + lines.where() + QStringLiteral(" group by ") +
         key + QStringLiteral(" order by 1");
}

QString commissionDetailSql(const QueryFilter& lines) {
  return QStringLiteral("select ") + QString::fromUtf8(kLineDetailColumns) +
         QStringLiteral(" from 收衣明细") + lines.where() + QStringLiteral(" order by 收衣日期, rid");
}

void overwriteCommission(const QSqlDatabase& db, const QVariant& lineId, bool assistant, double amount) {
  const QString statement = assistant ? QStringLiteral("update 收衣明细 set 助理提成 = ? where id = ?")
                                      : QStringLiteral("update 收衣明细 set 技师提成 = ? where id = ?");
  execExpecting(db, statement, {amount, lineId}, 1, QStringLiteral("这条营业记录已经不存在，提成没有修改！"));
}

}  // namespace yl
