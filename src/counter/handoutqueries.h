#pragma once
// The lists of the hand-out window ("付件"), each statement once: the window runs them from here,
// and so does the timing tool. Every list shows items still in the shop (OpenItemFilter) with
// the line's columns, a count-card line's uses standing in for its price and amount (单价次数,
// 总价格次数).
#include <QDate>
#include <QString>
#include <vector>

#include "core/sql.h"

namespace yl {

// What the search box is read as, in the order of the window's 检索条件.
enum class HandOutKey { Number, Card, Name, Phone, Tag };

// 精确检索: for HandOutKey::Number a whole number matches 流水号 or 收衣单号, any other text
// 流水号 only; for the others the column equals the text. Newest intake date first.
BoundQuery handOutExact(HandOutKey key, const QString& text);
// 模糊检索: HandOutKey::Number as the exact search; for the others the column contains the text
// literally ("%", "_" and "\" match themselves), so an empty text lists every item whose
// column is filled in. Newest intake date first.
BoundQuery handOutContaining(HandOutKey key, const QString& text);
// The exact search's notices: the items of the order or serial already handed out
// (HandOutKey::Number only), and the amount of the found lines taken away unpaid.
BoundQuery handedOutOfOrder(const QString& text);
BoundQuery takenAwayUnpaid(HandOutKey key, const QString& text);
// "显示全部未付物品": walks the order-number index, so the newest items show while the rest
// is read.
BoundQuery openItemsAll();
// Items taken in between `from` and `to` (both days included), newest order first.
BoundQuery openItemsTakenIn(const QDate& from, const QDate& to);
// The quick find: card, name, phone or tag contains the text literally, newest order first.
BoundQuery openItemsQuickFind(const QString& typed);
// The list's row of each of the lines `ids` (收衣明细.id), whatever their state: a chosen set,
// as the timing tool lists it before a hand-out.
BoundQuery handOutLines(const std::vector<qint64>& ids);

// The hand-out itself: item `id` handed out on `day` at `time` by `op`.
BoundQuery handOutItem(int id, const QString& day, const QString& time, const QString& op);
// The edits at pick-up: item `id` moved to storage `place`; and 顾客姓名 or 联系电话 (`column`,
// the window's own name, never typed text) set to `text` on every line of serial `serial`.
// Inline, as the test shop's seed (core only) stores items with it.
inline BoundQuery moveItemTo(int id, const QString& place) {
  return {QStringLiteral("update 收衣明细 set 存放位置 = ? where id = ?"), {place, id}};
}
BoundQuery setOrderCustomer(const QString& column, const QString& text, const QString& serial);

}  // namespace yl
