#include "stock/goodsmenus.h"

#include "shell/mainfrm.h"
#include "stock/peijiankucunfrm.h"
#include "stock/peijianrukuchaxunfrm.h"
#include "stock/peijianxiaoshouchaxunfrm.h"
#include "stock/peijianxiaoshoufrm.h"

namespace yl {

// The main window applies each item's permission flag.
void wireGoods(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N51"), [&app] { openGoodsStock(app); });
  // The tool button 商品销售 runs N50, so its permission holds there too.
  main.setOpener(QStringLiteral("N50"), [&app] { openGoodsSale(app); });
  main.setOpener(QStringLiteral("N52"), [&app] { openGoodsSalesQuery(app); });
  main.setOpener(QStringLiteral("N21"), [&app] { openGoodsStockInQuery(app); });
}

}  // namespace yl
