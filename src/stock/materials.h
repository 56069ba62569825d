#pragma once
// Materials the shop uses up in its own work (用料管理) with their stock-in and issue journals
// (用料入库记录, 用料支出记录): the rules of the material windows as plain functions.
//
// A material is found by its name and unit (both trimmed, letter case ignored by the text
// columns): issues and journal deletes move the stock of every row with that pair, so the
// windows never let a second row carry a pair that one already has.
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "core/sql.h"

namespace yl {

class QueryFilter;

// One delivery into stock: the figures already parsed, the texts trimmed.
struct MaterialDelivery {
  QString name;
  QString unit;
  double cost = 0;      // 进价 of one unit
  double quantity = 0;  // 数量 received
  QString remark;
  QDate date;
  QString op;  // 经手人
};

// One line of an issue as the grid holds it (name and unit as typed, quantity parsed).
struct IssueLine {
  QString name;
  QString unit;
  double quantity = 0;
  QString remark;
};

// True when a material other than `exceptKey` already has this name and unit.
bool materialPairTaken(const QSqlDatabase& db, const QString& name, const QString& unit,
                       std::optional<qint64> exceptKey = std::nullopt);

// The list's statement for the search text (name or unit containing it), ordered by name, and
// the total purchase value 进价 x 数量 of the materials it lists.
QString materialListSql(const QString& search, Values* values);
BoundQuery materialStockValueQuery(const QString& search);
double materialStockValue(const QSqlDatabase& db, const QString& search);

// The two material journals.
enum class MaterialJournalKind { StockIns, Issues };  // 用料入库记录, 用料支出记录
// The rows of a journal under the window's conditions, by date and in the order they were
// written.
BoundQuery materialJournalRows(MaterialJournalKind journal, const QueryFilter& f);

// A journal row's 总进价 (stock-in or issue): 进价 times the quantity, to the fen.
double materialCostTotal(double cost, double quantity);

// Writes the stock-in journal row; the caller's transaction holds it.
void journalMaterialDelivery(const QSqlDatabase& db, const MaterialDelivery& d);
// A new material with its first stock-in (journal row and material row). Returns its 编号.
qint64 addMaterial(const QSqlDatabase& db, const MaterialDelivery& d);
// A stock-in of material `key`: the journal row, then its 进价 and remark replaced and its
// quantity raised. Throws DbError when the material is gone.
void stockInMaterial(const QSqlDatabase& db, qint64 key, const MaterialDelivery& d);
// Name, unit and 进价 of material `key`; its journal rows keep the old name and unit.
void editMaterial(const QSqlDatabase& db, qint64 key, const QString& name, const QString& unit, double cost);
// Deletes material `key` (its journal rows stay). Throws DataChanged when it is gone.
void deleteMaterial(const QSqlDatabase& db, qint64 key);

// Books an issue in one transaction: one 用料支出记录 row per line under one document number,
// holding the line's name and unit as typed; the stock of the material with that trimmed name
// and unit lowered. Returns the number.
QString issueMaterials(const QSqlDatabase& db, const std::vector<IssueLine>& lines, const QDate& date,
                       const QDateTime& now, const QString& op);

// Deletes one journal row and reverses its effect on stock, in one transaction: a stock-in
// row lowers the material's quantity, an issue row raises it. A row whose material was deleted
// is removed without any stock change: false then. Throws DataChanged, writing nothing, when
// the row is gone. The row is the one the list showed: a key that now holds another row is gone.
QStringList materialJournalShownFields();
bool deleteMaterialStockInRecord(const QSqlDatabase& db, const ShownRow& row);
bool deleteMaterialIssueRecord(const QSqlDatabase& db, const ShownRow& row);

// ---- the windows' reads -----------------------------------------------------------------

// The material issue's finder: materials whose name contains `text` as typed, by name.
BoundQuery materialsByName(const QString& text);
// The materials named exactly `name` (one per unit).
BoundQuery materialsNamed(const QString& name);
// Each material name a journal holds, once, sorted.
BoundQuery materialNamesIn(MaterialJournalKind journal);
// The pick lists of the material editors: every unit of 用料管理 and every remark of
// 用料入库记录, once, sorted.
BoundQuery materialUnits();
BoundQuery materialStockInRemarks();

}  // namespace yl
