/*
 * Tracks the tags (鞋牌) that hang on intake items. Each tag row has two flags, read together as
 * free, reserved (状态1 only) or occupied (both). Intake reserves a tag when a line is added and
 * frees the reservations a line dropped. releaseUnsavedReservations clears every row not marked by
 * 状态2. retagItem moves an open item to a new tag inside a transaction the caller holds.
 * batchTagNames builds a numbered series that addTags writes in one transaction.
 */
#include "counter/tags.h"

#include <QRegularExpression>
#include <limits>
#include <stdexcept>

#include "core/sql.h"

namespace yl {

TagState tagState(bool state1, bool state2) {
  // 状态2 set without 状态1 counts as free.
  if (state1 && state2) return TagState::Occupied;
  if (state1) return TagState::Reserved;
  return TagState::Free;
}

bool anyTags(const QSqlDatabase& db) {
  return exists(db, QStringLiteral("select 1 from 鞋牌"));
}

std::optional<TagState> readTagState(const QSqlDatabase& db, const QString& tag) {
  // Several rows may share one number; the row with the lowest id decides the state.
  const auto r = rows(db, QStringLiteral("select 状态1, 状态2 from 鞋牌 where 鞋牌 = ? order by id"), {tag});
  if (r.empty()) return std::nullopt;
  return tagState(r.front().value(0).toBool(), r.front().value(1).toBool());
}

void reserveTag(const QSqlDatabase& db, const QString& tag) {
  exec(db, QStringLiteral("update 鞋牌 set 状态1 = ? where 鞋牌 = ?"), {true, tag});
}

void freeTag(const QSqlDatabase& db, const QString& tag, const QString& goneText) {
  const BoundQuery q = freeTagStatement(tag);
  // With no goneText, the count of rows freed is not checked and no transaction is opened here.
  // With goneText, finding no row throws DataChanged before the commit.
  if (goneText.isEmpty()) {
    exec(db, q.sql, q.values);
    return;
  }
  // A number may stand on several rows: every one is freed, and only none found is "gone".
  Transaction tx(db);
  if (exec(db, q.sql, q.values) < 1) throw DataChanged(goneText);
  tx.commit();
}

void releaseUnsavedReservations(const QSqlDatabase& db) {
  // Every row whose 状态2 is false has both flags cleared, which releases reservations and leaves
  // occupied tags alone.
  exec(db, QStringLiteral("update 鞋牌 set 状态1 = ?, 状态2 = ? where 状态2 = ?"), {false, false, false});
}

// Tags still on an order line, and tags already occupied, are kept. All the frees share one
// transaction.
void freeAbandonedReservations(const QSqlDatabase& db, const QStringList& tags, const QStringList& keep) {
  Transaction tx(db);
  for (const QString& tag : tags)
    if (!keep.contains(tag) && readTagState(db, tag) == TagState::Reserved) freeTag(db, tag);
  tx.commit();
}

void releaseReservationsAfterSave(const QSqlDatabase& db) {
  const BoundQuery q = releaseReservationsStatement();
  exec(db, q.sql, q.values);
}

int openItemsOnTag(const QSqlDatabase& db, const QString& tag) {
  return value(db, openItemsOnTagQuery(tag)).toInt();
}

std::optional<QString> tagOfOpenItem(const QSqlDatabase& db, int lineId) {
  const QVariant tag =
      value(db, QStringLiteral("select 衣架 from 收衣明细 where id = ? and 取走 = ? and 撤单标志 = '否'"),
            {lineId, false});
  if (!tag.isValid()) return std::nullopt;
  return tag.toString();
}

// Returns whether the tag was freed. A tag that two or more open items carry stays, because
// another item still hangs on it.
bool releaseTag(const QSqlDatabase& db, const QString& tag) {
  const QString t = tag.trimmed();
  if (t.isEmpty()) return false;
  if (openItemsOnTag(db, t) >= 2) return false;
  freeTag(db, t);
  return true;
}

void occupyTag(const QSqlDatabase& db, const QString& tag) {
  exec(db, occupyTagStatement(tag));
}

// The old tag is released before the new one is occupied, so retagging an item to its own tag
// leaves that tag occupied. Exactly one line must move, or DataChanged is thrown.
void retagItem(Transaction&, const QSqlDatabase& db, int lineId, const QString& newTag) {
  const QString gone = QStringLiteral("该物品已经付件、撤单或已经不存在，牌号没有修改！");
  const std::optional<QString> oldTag = tagOfOpenItem(db, lineId);
  if (!oldTag) throw DataChanged(gone);
  releaseTag(db, *oldTag);
  occupyTag(db, newTag);
  const BoundQuery move = lineTagStatement(newTag, lineId);
  execExpecting(db, move.sql, move.values, 1, gone);
}

namespace {

// A whole number of the batch as typed: digits with an optional sign, nothing else.
bool wholeNumberText(const QString& t) {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
  return re.match(t).hasMatch();
}

}  // namespace

QStringList batchTagNames(const QString& prefix, const QString& start, const QString& count,
                          const QString& suffix) {
  // Every number of the batch is a 32-bit integer: the start and the last number.
  constexpr qlonglong kLargest = std::numeric_limits<qint32>::max();
  // The batch is held whole and written in one transaction: a count typed with a few digits
  // too many would exhaust the memory before the first tag is written.
  constexpr qlonglong kLargestBatch = 1000000;
  const QString s = start.trimmed();
  const QString c = count.trimmed();
  if (!wholeNumberText(s)) throw std::invalid_argument("起始牌号必须是整数！");
  bool ok = false;
  const qlonglong first = s.toLongLong(&ok);
  // A start too long for toLongLong fails the parse and gets the same message as one above the
  // limit.
  if (!ok || first > kLargest) throw std::invalid_argument("起始牌号不能大于2147483647！");
  if (first < 0) throw std::invalid_argument("起始牌号必须是整数！");
  if (!wholeNumberText(c)) throw std::invalid_argument("新增牌号数量必须是整数！");
  const qlonglong n = c.toLongLong(&ok);
  if (!ok || n > kLargestBatch) throw std::invalid_argument("新增牌号数量不能大于1000000！");
  // For example, a start of 2147483640 with a count of 10 would end at 2147483649, so it is
  // refused.
  if (n > 0 && first + n - 1 > kLargest)
    throw std::invalid_argument("最后一个牌号不能大于2147483647！请减少新增牌号数量。");
  // The padding width is the length of the typed start. For example, prefix "A", start "007" and
  // count "3" give A007, A008 and A009. A count of zero or less gives an empty list.
  const int width = int(s.size());
  QStringList out;
  for (qlonglong i = 0; i < n; ++i)
    out << prefix.trimmed() + QStringLiteral("%1").arg(first + i, width, 10, QLatin1Char('0')) +
               suffix.trimmed();
  return out;
}

void renameTag(const QSqlDatabase& db, const QString& oldTag, const QString& newTag) {
  // Open items carrying the tag are renamed first, then the tag rows. No transaction is opened
  // here.
  exec(db, QStringLiteral("update 收衣明细 set 衣架 = ? where 衣架 = ? and 取走 = ?"),
       {newTag, oldTag, false});
  // Every row that carries the number is renamed; only none found is "gone".
  if (exec(db, QStringLiteral("update 鞋牌 set 鞋牌 = ? where 鞋牌 = ?"), {newTag, oldTag}) < 1)
    throw DataChanged(QStringLiteral("牌号“%1”已经不存在，没有修改！").arg(oldTag.trimmed()));
}

// ---- the tag management window ---------------------------------------------------------------

BoundQuery tagList() {
  return {QStringLiteral("select * from 鞋牌 order by id"), {}};
}

bool tagExists(const QSqlDatabase& db, const QString& tag) {
  return exists(db, QStringLiteral("select 1 from 鞋牌 where 鞋牌 = ?"), {tag});
}

void addTags(const QSqlDatabase& db, const QStringList& tags) {
  Transaction tx(db);
  for (const QString& t : tags) exec(db, tagRow(t, false, false));
  tx.commit();
}

void deleteTag(const QSqlDatabase& db, const QVariant& id, const QString& goneText) {
  // Exactly one row must be deleted by id; otherwise goneText is thrown.
  execExpecting(db, QStringLiteral("delete from 鞋牌 where id = ?"), {id}, 1, goneText);
}

void deleteAllTags(const QSqlDatabase& db) {
  exec(db, QStringLiteral("delete from 鞋牌"));
}

}  // namespace yl
