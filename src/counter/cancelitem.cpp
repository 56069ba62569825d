#include "counter/cancelitem.h"

#include "core/dates.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "counter/cardpayment.h"
#include "counter/tags.h"
#include "members/cardrules.h"
#include "members/points.h"

namespace yl {

namespace {
// Texts are written as '' rather than NULL, as every window writes them.
QVariant text(const QVariant& v) {
  const QString s = v.toString();
  return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}
}  // namespace

CancelWords handOutCancelWords() {
  return {QStringLiteral("撤单"), QStringLiteral("撤单操作"), QStringLiteral("撤单！"),
          QStringLiteral("不能撤消该单子！"), true};
}

CancelWords historyCancelWords() {
  return {QStringLiteral("营业记录删除"), QStringLiteral("营业记录删除"), QStringLiteral("删除记录(撤单)！"),
          QStringLiteral("不能删除该营业记录！"), false};
}

bool CancelItem(Transaction& tx, const QSqlDatabase& db, int lineId, const CancelContext& c) {
  const auto found =
      rows(db,
           QStringLiteral("select 顾客类型, 优惠, 会员卡号, 顾客姓名, 衣架, 付款情况, 付款卡号, "
                          "付款姓名, 会员类型, 总价格, 总次数, 收衣单号, 收衣日期, 收衣时间, "
                          "收衣经手人, 撤单标志 from 收衣明细 where id = ?"),
           {lineId});
  if (found.empty()) return false;
  const QSqlRecord& r = found.front();
  if (r.value(QStringLiteral("撤单标志")).toString().trimmed() == QStringLiteral("是")) return false;

  const QString today = isoDate(c.now.date());
  const QString time = timeText(c.now.time());
  // Points come off the customer's own card, paid or not. A card deleted since the order has no
  // points to take back: the update changes no row and the cancellation goes on; only a refund
  // owed to a card that is gone stops it (below).
  if (r.value(QStringLiteral("顾客类型")).toString().trimmed() == QStringLiteral("会员")) {
    const double points = r.value(QStringLiteral("优惠")).toDouble();
    // The card the member holds now, should the line still carry a number replaced since.
    const CardHeldNow held = cardHeldNow(db, r.value(QStringLiteral("会员卡号")).toString());
    const QString card =
        held.card.isEmpty() ? r.value(QStringLiteral("会员卡号")).toString().trimmed() : held.card;
    const BoundQuery off = cancelPointsStatement(points, card);
    exec(db, off.sql, off.values);
    exec(db, pointsJournalRow({.card = held.card.isEmpty() ? text(r.value(QStringLiteral("会员卡号"))) : card,
                               .name = text(r.value(QStringLiteral("顾客姓名"))),
                               .points = -points,
                               .reason = c.words.pointsReason,
                               .remark = c.words.pointsReason,
                               .date = today,
                               .time = time,
                               .op = c.op}));
  }
  if (c.words.releaseTag) releaseTag(db, r.value(QStringLiteral("衣架")).toString());

  if (r.value(QStringLiteral("付款情况")).toString() == QStringLiteral("已付款")) {
    const QString paidBy = r.value(QStringLiteral("付款卡号")).toString();
    if (paidBy != QStringLiteral("现金")) {
      // The refund reaches the card the payer holds now, a replacement of the paying card
      // included; a card no member holds is refused below.
      const QString heldNow = cardHeldNow(db, paidBy).card;
      const QString payer = heldNow.isEmpty() ? paidBy : heldNow;
      // The refund goes to the card that paid: its uses on a count card, else its money.
      const bool uses =
          r.value(QStringLiteral("会员类型")).toString().trimmed() == QStringLiteral("计次会员");
      const double refund = r.value(uses ? QStringLiteral("总次数") : QStringLiteral("总价格")).toDouble();
      // The paying card must still be a member's, and of the kind the line was paid in:
      // otherwise the refund would go nowhere, or come back in the other unit.
      const QString gone = QStringLiteral("会员卡号“%1”已经不存在，").arg(payer) + c.words.refusedAct;
      const QSqlRecord m = requireCard(
          db, tx,
          {.card = payer,
           .countCard = uses,
           .lostRefused = false,
           .goneText = gone,
           .kindText = QStringLiteral("会员卡号“%1”的会员类型已经改变，不能退回到该卡，").arg(payer) +
                       c.words.refusedAct});
      // Uses go back with their decimals, money to the fen.
      const double balance = cardFigure(m.value(QStringLiteral("卡内金额")).toDouble() + refund, uses);
      execExpecting(db, QStringLiteral("update 会员信息 set 卡内金额 = ? where rid = ?"),
                    {balance, m.value(QStringLiteral("rid"))}, 1, gone);
      const BoundQuery use =
          cardUseRow({c.words.cardNote, r.value(QStringLiteral("收衣单号")).toString(), payer,
                      text(r.value(QStringLiteral("付款姓名"))), cardFigure(-refund, uses),
                      text(r.value(QStringLiteral("收衣日期"))), text(r.value(QStringLiteral("收衣时间"))),
                      text(r.value(QStringLiteral("收衣经手人")))});
      exec(db, use.sql, use.values);
    } else {
      const BoundQuery cash =
          orderCashRow({r.value(QStringLiteral("收衣单号")), text(r.value(QStringLiteral("顾客姓名"))),
                        roundMoney(-r.value(QStringLiteral("总价格")).toDouble()), isoDate(c.cashDate), time,
                        QStringLiteral("现金-撤单"), c.op});
      exec(db, cash.sql, cash.values);
    }
  }
  const BoundQuery mark = cancelMarkStatement(stampText(c.now) + c.words.markSuffix, lineId);
  execExpecting(db, mark.sql, mark.values, 1, QStringLiteral("该营业记录已经不存在！"));
  return true;
}

}  // namespace yl
