#include "shell/menus.h"

#include "counter/arrearsmenus.h"
#include "counter/countermenus.h"
#include "counter/handoutmenus.h"
#include "members/cardmenus.h"
#include "members/memberlistmenus.h"
#include "members/membermenus.h"
#include "platform/app.h"
#include "reports/historymenus.h"
#include "reports/resultmenus.h"
#include "reports/staffmenus.h"
#include "reports/takingsmenus.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/guanyufrm.h"
#include "shell/guaqifrm.h"
#include "shell/mainfrm.h"
#include "shell/maintenance.h"
#include "shell/printingmenus.h"
#include "shell/windows.h"
#include "shell/xiugaimimafrm.h"
#include "stock/goodsmenus.h"
#include "stock/materialmenus.h"
#include "stock/stockmenus.h"

namespace yl {

void wireShellMenus(App& app, TMAIN& main) {
  TMAIN* m = &main;
  main.setOpener(QStringLiteral("N11"), [&app] { openChild<Txiugaimima>(app); });
  main.setOpener(QStringLiteral("N2"), [&app] { openChild<Tcaozuorenyuan>(app); });
  // The help document is HTML: a .chm cannot be opened on this platform.
  main.setOpener(QStringLiteral("N47"),
                 [&app] { app.dialogs().openWithShell(app.path(QStringLiteral("help.html"))); });
  main.setOpener(QStringLiteral("N39"),
                 [&app] { app.dialogs().openWithShell(app.path(QStringLiteral("常见问题.txt"))); });
  main.setOpener(QStringLiteral("N48"), [&app, m] {
    Tguanyu about(app, m);
    app.dialogs().exec(about);
  });
  main.setOpener(QStringLiteral("RzToolButton2"), [&app, m] {
    Tguaqi lock(app, m);
    app.dialogs().exec(lock);
  });
}

void wireMenus(App& app, TMAIN& main) {
  wireShellMenus(app, main);
  wireMaintenance(app, main);
  wirePrinting(app, main);
  wireMembers(app, main);
  wireStock(app, main);
  wireGoods(app, main);
  wireStaff(app, main);
  wireMaterials(app, main);
  wireResults(app, main);
  wireCards(app, main);
  wireTakings(app, main);
  wireHandOut(app, main);
  wireMemberList(app, main);
  wireCounter(app, main);
  wireHistories(app, main);
  wireArrears(app, main);
}

}  // namespace yl
