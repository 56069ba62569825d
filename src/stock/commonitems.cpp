/*
 * Read one slot's four settings and fill in defaults for a slot never saved. The tick counts only
 * when the stored text is exactly 是, and a missing key counts as 是. The two readers differ only in
 * the default for uses: slot 3 never saved is 项目3 at 15 yuan, shows 3 uses in the settings window
 * but charges 1 at intake.
 */
#include "stock/commonitems.h"

namespace yl {

CommonServiceItem commonItemForSettings(const Settings& s, int n) {
  return {s.read(keys::CommonItemName.at(n), QStringLiteral("项目") + QString::number(n)),
          s.read(keys::CommonItemPrice.at(n), QString::number(5 * n)),
          s.read(keys::CommonItemCounted.at(n), QStringLiteral("是")) == QStringLiteral("是"),
          s.read(keys::CommonItemUses.at(n), QString::number(n))};
}

CommonServiceItem commonItemForIntake(const Settings& s, int n) {
  return {s.read(keys::CommonItemName.at(n), QStringLiteral("项目") + QString::number(n)),
          s.read(keys::CommonItemPrice.at(n), QString::number(5 * n)),
          s.read(keys::CommonItemCounted.at(n), QStringLiteral("是")) == QStringLiteral("是"),
          s.read(keys::CommonItemUses.at(n), QStringLiteral("1"))};
}

}  // namespace yl
