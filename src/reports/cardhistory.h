#pragma once
// What the card history windows share: the charge grid's columns (the card histories and the
// business overview list charges alike), the count of distinct cards a filter finds, their
// statements (run by the windows and the timing tool), and the administrator refusal of their
// exports.
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "platform/datagrid.h"
#include "platform/filter.h"

namespace yl {

inline const QString kHistoryAdminText =
    QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");

// 充值记录 rows with 新卡 shown as "是"/"否".
QString chargeSelect();
// 新卡 (when `withKind`), 会员卡号, 姓名, 日期, 时间, 充值金额, 实收金额, 经手人, 备注 with their footers;
// the 时间 footer reads `timeFooter` (the business overview's charge tabs say "合计金额").
std::vector<GridColumn> chargeColumns(bool withKind = true,
                                      const QString& timeFooter = QStringLiteral("合计金额/次数"));
// The journal whose distinct cards a card history window counts.
enum class CardJournal { Charges, CardUses };  // 充值记录, 会员刷卡记录
// The number of distinct 会员卡号 of the journal under the filter, as text.
BoundQuery distinctCardCount(CardJournal journal, const QueryFilter& f);
QString distinctCards(const QSqlDatabase& db, CardJournal journal, const QueryFilter& f);

// The lists of the card history windows under their conditions: the charges (chargeSelect) by
// date, the card uses (会员刷卡记录) by date of use, every lost or replaced card (挂失记录).
BoundQuery chargeHistory(const QueryFilter& f);
BoundQuery cardUseHistory(const QueryFilter& f);
BoundQuery lostCardHistory();
// The fields a listed loss record is told by, beside its key.
QStringList lostCardShownFields();
// Deletes the 挂失记录 row the list showed, so its old card number may be used again; a row
// gone or holding another record since throws DataChanged.
void deleteLostCardRecord(const QSqlDatabase& db, const ShownRow& row);

}  // namespace yl
