#include "stock/stockmenus.h"

#include "shell/mainfrm.h"
#include "stock/changyongcaozuofrm.h"
#include "stock/meixieleixingfrm.h"

namespace yl {

// The main window applies each item's gate (N13's permission, N38's administrator test).
void wireStock(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N13"), [&app] { openPriceList(app); });
  main.setOpener(QStringLiteral("N38"), [&app] { openCommonItems(app); });
}

}  // namespace yl
