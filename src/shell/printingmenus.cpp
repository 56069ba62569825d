#include "shell/printingmenus.h"

#include "shell/beijingfrm.h"
#include "shell/dayinshezhifrm.h"
#include "shell/mainfrm.h"

namespace yl {

// The pop-up items N56 and N54 run N7 and N55 through the main window, so their gates hold.
void wirePrinting(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N7"), [&app] { openReceiptSettings(app); });
  main.setOpener(QStringLiteral("N55"), [&app] { openShopAppearance(app); });
}

}  // namespace yl
