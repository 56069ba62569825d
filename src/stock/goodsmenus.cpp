#include "stock/goodsmenus.h"

#include "shell/mainfrm.h"
#include "stock/peijiankucunfrm.h"

namespace yl {

// The main window applies each item's permission flag.
void wireGoods(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N51"), [&app] { openGoodsStock(app); });
}

}  // namespace yl
