/*
 * Turns fields of looked-up records into box text, with numbers through numText and NULL as empty,
 * and derives the card balance, count-card uses and item rates from them.
 */
#include "counter/intakeitems.h"

#include <QSqlRecord>
#include <QVariant>

#include "core/numbers.h"

namespace yl {

QString fieldText(const QSqlRecord& r, const char* field) {
  const QVariant v = r.value(QString::fromUtf8(field));
  if (v.isNull()) return QString();
  // Only Double, Int and LongLong values are formatted as figures; text holding digits comes back
  // as it is.
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
    return numText(v.toDouble());
  return v.toString();
}

QString figureOrEmpty(const QVariant& v) {
  return v.isNull() ? QString() : numText(v.toDouble());
}

QString balanceAfter(const QString& balance, const QString& total) {
  // E.g. a balance of "100" and a total of "abc" give 100 − 0, printed by numText.
  return numText(parseNumber(balance).value_or(0) - parseNumber(total).value_or(0));
}

std::optional<QString> countCardUses(const QSqlRecord* item) {
  if (!item || fieldText(*item, "支持计次").trimmed() != QStringLiteral("是")) return std::nullopt;
  const QString uses = fieldText(*item, "折算次数").trimmed();
  return uses.isEmpty() ? QStringLiteral("1") : uses;
}

ItemRates itemRates(const QSqlRecord& item) {
  return ItemRates{item.value(QStringLiteral("享受折扣")).toBool(), fieldText(item, "储值消费技师提成"),
                   fieldText(item, "储值消费助理提成"), fieldText(item, "计次消费技师提成"),
                   fieldText(item, "计次消费助理提成")};
}

}  // namespace yl
