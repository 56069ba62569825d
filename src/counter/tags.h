#pragma once
// Tag numbers (牌号): the hooks, bags or shelf places where taken-in items wait. The numbers
// live in 鞋牌, an item's tag in 收衣明细.衣架. Every rule that changes a tag's state is here,
// whichever window runs it (intake, intake save, hand-out, cancellation, tag management).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/sql.h"

namespace yl {

// 状态1/状态2 of a tag: free (false, false) is offered by the tag picker; reserved (true,
// false) is on a line of the order being entered; occupied (true, true) holds items in the
// shop.
enum class TagState { Free, Reserved, Occupied };

TagState tagState(bool state1, bool state2);
// Whether 鞋牌 holds any tag number at all.
bool anyTags(const QSqlDatabase& db);
// The state of the tag row `tag` (exact match); nullopt when 鞋牌 has no such row.
std::optional<TagState> readTagState(const QSqlDatabase& db, const QString& tag);

// The intake puts a tag on a line of the order being entered: free -> reserved (状态2 kept).
void reserveTag(const QSqlDatabase& db, const QString& tag);
// A tag made free whatever its state (an intake line deleted, a manual reset): every row that
// carries the number. With `goneText` at least one such row must exist (the manual reset):
// otherwise DataChanged carrying that text, and nothing is written.
// freeTagStatement is its write, for the timing tool and the test shop's seed (core only,
// hence inline, as the tag statements below).
inline BoundQuery freeTagStatement(const QString& tag) {
  return {QStringLiteral("update 鞋牌 set 状态1 = ?, 状态2 = ? where 鞋牌 = ?"), {false, false, tag}};
}
void freeTag(const QSqlDatabase& db, const QString& tag, const QString& goneText = {});
// Every reservation left from an unfinished order is released (the intake window opens).
void releaseUnsavedReservations(const QSqlDatabase& db);
// The tags of an order abandoned on the intake window, in one transaction: each of `tags` not
// in `keep` (the current order's) that is still reserved becomes free. Throws DbError (the
// database held: nothing freed).
void freeAbandonedReservations(const QSqlDatabase& db, const QStringList& tags, const QStringList& keep);
// Last step of the intake save: every reserved tag becomes free again; the statement is its
// write, for the timing tool.
inline BoundQuery releaseReservationsStatement() {
  return {QStringLiteral("update 鞋牌 set 状态1 = ?, 状态2 = ? where 状态1 = ? and 状态2 = ?"),
          {false, false, true, false}};
}
void releaseReservationsAfterSave(const QSqlDatabase& db);

// Items still in the shop (not handed out, not cancelled; the factory does not count) that
// carry `tag`; the query counts them.
inline BoundQuery openItemsOnTagQuery(const QString& tag) {
  return {QStringLiteral("select count(*) from 收衣明细 where 衣架 = ? and 取走 = ? and 撤单标志 = '否'"),
          {tag, false}};
}
// A tag row in the given states (状态1 in use or reserved, 状态2 occupied); a tag occupied; a
// line moved onto a tag.
inline BoundQuery tagRow(const QVariant& tag, bool inUse, bool occupied) {
  return {QStringLiteral("insert into 鞋牌 (鞋牌, 状态1, 状态2) values (?, ?, ?)"), {tag, inUse, occupied}};
}
inline BoundQuery occupyTagStatement(const QString& tag) {
  return {QStringLiteral("update 鞋牌 set 状态1 = ?, 状态2 = ? where 鞋牌 = ?"), {true, true, tag}};
}
inline BoundQuery lineTagStatement(const QString& tag, const QVariant& lineId) {
  return {QStringLiteral("update 收衣明细 set 衣架 = ? where id = ?"), {tag, lineId}};
}
int openItemsOnTag(const QSqlDatabase& db, const QString& tag);
// The tag item `lineId` carries while it is still open (not handed out, not cancelled);
// nullopt when it was handed out, cancelled or deleted.
std::optional<QString> tagOfOpenItem(const QSqlDatabase& db, int lineId);
// An item leaves its tag (hand-out, cancellation, re-tagging): the tag is freed when that
// item is the last open one on it (the item itself still counts as open). An empty tag is
// skipped. Returns true when the tag was freed.
bool releaseTag(const QSqlDatabase& db, const QString& tag);
// The hand-out puts an item on a tag: the tag becomes occupied.
void occupyTag(const QSqlDatabase& db, const QString& tag);
// Moves item `lineId` from the tag it carries now to `newTag` (which may be empty: the item
// loses its tag), inside the caller's transaction: the old tag freed when the item was its last,
// the new one occupied, the item moved — all or nothing. An item handed out, cancelled or
// deleted meanwhile throws DataChanged.
void retagItem(Transaction& tx, const QSqlDatabase& db, int lineId, const QString& newTag);

// The tag numbers of a batch: prefix + number with at least as many digits as the start
// text has characters (leading zeros count) + suffix, `count` numbers from `start`.
// Throws std::invalid_argument with the operator's text when start or count is not a whole
// number, or when the start, the count or the last number of the batch is above 2147483647.
QStringList batchTagNames(const QString& prefix, const QString& start, const QString& count,
                          const QString& suffix);
// Renames a tag: every item not yet handed out follows (cancelled ones included); items
// already handed out keep the old text, and every row that carries the number is renamed. Inside
// the caller's transaction; no row with the number throws DataChanged. The caller checks the
// new number is not taken.
void renameTag(const QSqlDatabase& db, const QString& oldTag, const QString& newTag);

// ---- the tag management window ---------------------------------------------------------------

// Every tag row, in the order they were added.
BoundQuery tagList();
// 鞋牌 already has a row `tag` (exact match).
bool tagExists(const QSqlDatabase& db, const QString& tag);
// Adds the tags of a batch, free, in one transaction: all of them or none.
void addTags(const QSqlDatabase& db, const QStringList& tags);
// Deletes the tag row `id`; one already gone throws DataChanged(`goneText`).
void deleteTag(const QSqlDatabase& db, const QVariant& id, const QString& goneText);
// Deletes every tag row.
void deleteAllTags(const QSqlDatabase& db);

}  // namespace yl
