/*
 * Collects unpaid garment lines of 收衣明细, either in cash or from a member card. A window lists the
 * lines with unpaidLines, turns the ticked ones into an ArrearsSelection with selectArrears, and
 * asks selectionRefusal whether it may go on. The collection runs inside the caller's Transaction:
 * each line is marked paid, then a cash takings row or a card debit is booked, so a failure
 * anywhere rolls back all of it. Texts differ by ArrearsHost: hand-out or settlement.
 */
#include "counter/arrears.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "platform/app.h"
#include "platform/filter.h"

namespace yl {

const QString kArrearsLostCard = QStringLiteral(
    "此卡号已经挂失，不能使用！如果要重新启用该卡号，可以到“统计报表”→“会员卡挂失/"
    "换卡历史记录”里找到该卡号的挂失"
    "记录，删除即可重新使用该卡号！");
const QString kArrearsTopUpLeft =
    QStringLiteral("对不起！补现金界面您直接点了“退出”或者直接关闭了，因此本操作中止，请重新操作点“保存”！");
const QString kArrearsVerificationCancelled =
    QStringLiteral("下边进行密码验证设置，设置后请重新提交保存补收款！");

// Trimmed first, so " 计次会员 " also counts as a count-type member.
bool isCountType(const QString& memberType) {
  return memberType.trimmed() == QStringLiteral("计次会员");
}

namespace {

// Adds two columns that pick the count columns for a count-type member and the price columns
// otherwise, so one grid shows either kind.
const QString kUnpaidLines = QStringLiteral(
    "select *, case when trim(会员类型) = '计次会员' then 次数 else 价格 end as 折后价次数, "
    "case when trim(会员类型) = '计次会员' then 总次数 else 总价格 end as 总价格次数 from 收衣明细 "
    "where (撤单标志 = '否') and (付款情况 = '未付款')");

}  // namespace

// The same columns with no rows, for a list that must show its layout before any search.
BoundQuery noUnpaidLines() {
  return {kUnpaidLines + QStringLiteral(" and 0 = 1"), {}};
}

// Each filter is optional: the column test only when `column` is non-empty, the date range only
// when both dates are valid.
BoundQuery unpaidLines(const QString& column, const QVariant& equals, const QDate& from, const QDate& to) {
  BoundQuery q{kUnpaidLines, {}};
  if (!column.isEmpty()) {
    q.sql += QStringLiteral(" and (\"%1\" = ?)").arg(column);
    q.values << equals;
  }
  if (from.isValid() && to.isValid()) {
    q.sql += QStringLiteral(" and (收衣日期 between ? and ?)");
    q.values << QueryFilter::periodDays(from, to);
  }
  q.sql += QStringLiteral(" order by 收衣日期");
  return q;
}

// Lines not marked unpaid are skipped; the first kept line supplies the order, card, customer and
// member type, and each kept line is tallied as a count line or a money line.
ArrearsSelection selectArrears(const std::vector<ArrearsLine>& ticked) {
  ArrearsSelection sel;
  for (const ArrearsLine& l : ticked) {
    if (!l.unpaid) continue;
    if (sel.ids.empty()) {
      sel.order = l.order.trimmed();
      sel.card = l.card.trimmed();
      sel.customer = l.customer.trimmed();
      sel.memberType = l.memberType.trimmed();
    }
    sel.ids.push_back(l.id);
    // Uses keep their decimals; a selection of both kinds is refused below.
    sel.amount = cardFigure(sel.amount + l.amount, isCountType(l.memberType));
    ++(isCountType(l.memberType) ? sel.countLines : sel.moneyLines);
  }
  return sel;
}

// An empty selection, or a total that prints as "0", is refused, as is a mix of count and money
// lines.
std::optional<QString> selectionRefusal(const ArrearsSelection& sel, ArrearsHost host) {
  if (sel.ids.empty() || numText(sel.amount) == QStringLiteral("0"))
    return QStringLiteral(
        "无欠款需要补收或者要补收的物品前的勾选没有选中！请仔细核对，然后再次操作补收欠款！");
  if (sel.moneyLines > 0 && sel.countLines > 0)
    return host == ArrearsHost::HandOut ? QStringLiteral("请把储值收件(包括散客)和计次收件分开补收！")
                                        : QStringLiteral("请把储值会员(包括散客)和计次会员分开补收！");
  return std::nullopt;
}

const ArrearsTexts& arrearsTexts(ArrearsHost host) {
  static const ArrearsTexts handOut{
      QStringLiteral("计次收件不可以用现金补收，只能用计次会员卡补收！"),
      QStringLiteral("计次收件只能用计次会员卡补收！"),
      QStringLiteral("散客和储值收件只能用储值会员卡补收！"),
      QStringLiteral("现金-补收"),
      QStringLiteral("付件补收欠款。"),
      QStringLiteral("补收欠款成功！请您继续进行“付件”操作！打印小票吗？点“是”打印；点“否”不打印！"),
  };
  static const ArrearsTexts settlement{
      QStringLiteral("计次会员欠款不可以用现金补收，只能用计次会员卡补收！"),
      QStringLiteral("计次会员欠款只能用计次会员卡补收！"),
      QStringLiteral("散客和储值会员欠款只能用储值会员卡补收！"),
      QStringLiteral("现金-统一结账"),
      QStringLiteral("统一补收欠款"),
      QStringLiteral("补收欠款成功！打印小票吗？点“是”打印；点“否”不打印！"),
  };
  return host == ArrearsHost::HandOut ? handOut : settlement;
}

namespace {

// Why line `id` can no longer be collected, read inside the collection's transaction.
QString lineChangedText(const QSqlDatabase& db, int id) {
  // Read only after the update changed no single row, so the text names the cause: no row,
  // cancelled ('是'), or else paid.
  const auto found = rows(db, QStringLiteral("select 撤单标志 from 收衣明细 where id = ?"), {id});
  const QString what = found.empty() ? QStringLiteral("已经不存在")
                       : found.front().value(0).toString().trimmed() == QStringLiteral("是")
                           ? QStringLiteral("已经撤单")
                           : QStringLiteral("已经付款");
  return QStringLiteral("编号为%1的物品%2，请重新查询后再补收欠款！").arg(id).arg(what);
}

void markPaid(App& app, const ArrearsSelection& sel, const QString& payerCard, const QString& payerName) {
  // One statement prepared once for every line of the selection.
  QSqlQuery q(app.db());
  // The SQL is the same for every id; only the bound values differ, so a placeholder id of 0
  // serves to prepare it.
  if (!q.prepare(markLinePaid(0, payerCard, payerName).sql)) throw engineError(app.db(), q.lastError());
  for (int id : sel.ids) {
    const Values values = markLinePaid(id, payerCard, payerName).values;
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) throw engineError(app.db(), q.lastError());
    // Paid, cancelled or deleted by another window since the list was shown: say which.
    const int changed = q.numRowsAffected();
    // requireRows throws DataChanged here, rolling back every line already marked in this
    // transaction.
    if (changed != 1) requireRows(changed, 1, lineChangedText(app.db(), id));
  }
}

}  // namespace

// The where clause matches only a line still unpaid and not cancelled, so a line paid or cancelled
// elsewhere changes no row.
BoundQuery markLinePaid(int id, const QString& payerCard, const QString& payerName) {
  return {QStringLiteral("update 收衣明细 set 付款情况 = '已付款', 付款卡号 = ?, 付款姓名 = ? "
                         "where id = ? and 付款情况 = '未付款' and 撤单标志 = '否'"),
          {payerCard, payerName, id}};
}

BoundQuery arrearsTakingsRow(const ArrearsBooking& b) {
  const ArrearsSelection& sel = b.selection;
  // 优惠 carries the order number; a number that is not one (never written so) stays text.
  bool numeric = false;
  // "1023" is stored as the number 1023; "A12" stays the text "A12".
  const qlonglong order = sel.order.toLongLong(&numeric);
  return orderCashRow({numeric ? QVariant(order) : QVariant(sel.order), sel.customer, roundMoney(sel.amount),
                       isoDate(b.date), timeText(b.time), arrearsTexts(b.host).cashKind, b.op});
}

// Cash payer: card "现金" and an empty name. Both writes rely on the caller's transaction to stand
// or fall together.
void collectArrears(App& app, Transaction&, const ArrearsBooking& b) {
  markPaid(app, b.selection, QStringLiteral("现金"), QString(""));
  const BoundQuery row = arrearsTakingsRow(b);
  exec(app.db(), row.sql, row.values);
}

// Rechecks the card, books any cash top-up, marks the lines paid with the card's number and name,
// then debits the card; returns the figure recheckCard gave.
double collectArrears(App& app, Transaction& tx, const ArrearsBooking& b, const CardPaymentPlan& plan) {
  const BookingStamp stamp{b.date, b.time, b.op};
  const double after = recheckCard(app, tx, plan);
  CashTopUp(app, tx, plan, stamp);
  markPaid(app, b.selection, plan.card, plan.name);
  debitCard(app, tx, plan, {arrearsTexts(b.host).swipeNote, QString()}, stamp);
  return after;
}

QString arrearsSmsText(const QString& name, const QString& card, const QDate& today, double amount,
                       const QString& balance, const QString& points) {
  return QStringLiteral("尊敬的") + name + QStringLiteral("卡号") + card + QStringLiteral("于") +
         dateText(today) + QStringLiteral("消费") + numText(amount) + QStringLiteral("元。余额") + balance +
         QStringLiteral("元。现有积分") + points + QStringLiteral("分。");
}

}  // namespace yl
