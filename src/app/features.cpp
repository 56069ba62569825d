/*
 * Collects the sixteen feature folders' wiring functions and hands each, as a MenuWiring, to the
 * shell's registerMenuWiring.
 */
#include "app/features.h"

#include "counter/arrearsmenus.h"
#include "counter/countermenus.h"
#include "counter/handoutmenus.h"
#include "members/cardmenus.h"
#include "members/memberlistmenus.h"
#include "members/membermenus.h"
#include "reports/historymenus.h"
#include "reports/resultmenus.h"
#include "reports/staffmenus.h"
#include "reports/takingsmenus.h"
#include "shell/maintenance.h"
#include "shell/menus.h"
#include "shell/printingmenus.h"
#include "stock/goodsmenus.h"
#include "stock/materialmenus.h"
#include "stock/stockmenus.h"

namespace yl {

// The shell's own wiring comes first, so any feature wiring the same item replaces it.
void registerFeatureMenus() {
  // In this order: a later wiring of the same item would replace an earlier one.
  for (MenuWiring wiring : {wireShellMenus, wireMaintenance, wirePrinting, wireMembers, wireStock, wireGoods,
                            wireStaff, wireMaterials, wireResults, wireCards, wireTakings, wireHandOut,
                            wireMemberList, wireCounter, wireHistories, wireArrears})
    registerMenuWiring(wiring);
}

}  // namespace yl
