#pragma once
// What the intake reads from the rows it looks up (a price-list item, a member), apart from
// the window: the figures as the boxes show them, the count-card rule on an item and the
// item's discount switch and commission rates.
#include <QString>
#include <optional>

#include "counter/orderlines.h"  // ItemRates

class QSqlRecord;
class QVariant;

namespace yl {

// A field as a box shows it: a number as its figure ("12.5"), NULL as empty, text as it is.
QString fieldText(const QSqlRecord& r, const char* field);
// A number as its figure, NULL as empty.
QString figureOrEmpty(const QVariant& v);
// What stays on the card once the order is paid: balance − total, each read as 0 when it is
// no number.
QString balanceAfter(const QString& balance, const QString& total);
// The uses a count card pays for an item of the price list (null: not in it): its 折算次数,
// 1 when none is set. Nullopt when the item takes no count cards (支持计次 is not 是).
std::optional<QString> countCardUses(const QSqlRecord* item);
// The item's 享受折扣 and its four commission rates.
ItemRates itemRates(const QSqlRecord& item);

}  // namespace yl
