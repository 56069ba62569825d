/*
 * Registers three menu openers on the main window; each lambda captures app by reference, so app
 * must outlive every opener main keeps.
 */
#include "reports/takingsmenus.h"

#include "reports/baobiaofrm.h"
#include "reports/chichufrm.h"
#include "reports/zhichubaobiaofrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireTakings(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N20"), [&app] { openChild<Tbaobiao>(app); });
  main.setOpener(QStringLiteral("N45"), [&app] { openDailyEntry(app); });
  main.setOpener(QStringLiteral("N53"), [&app] { openDailyReport(app); });
}

}  // namespace yl
