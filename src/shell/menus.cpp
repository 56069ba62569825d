/*
 * Keeps one process-wide list of menu wiring functions, adds each only once, and runs them in
 * registration order on a main window. It also wires the shell's own items through
 * TMAIN::setOpener. Those items open child windows, open help files through the desktop shell, or
 * run modal dialogs.
 */
#include "shell/menus.h"

#include <algorithm>
#include <vector>

#include "platform/app.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/guanyufrm.h"
#include "shell/guaqifrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"
#include "shell/xiugaimimafrm.h"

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
  // Each click builds a fresh dialog on the stack, and it lives only while exec runs.
  main.setOpener(QStringLiteral("N48"), [&app, m] {
    Tguanyu about(app, m);
    app.dialogs().exec(about);
  });
  main.setOpener(QStringLiteral("RzToolButton2"), [&app, m] {
    Tguaqi lock(app, m);
    app.dialogs().exec(lock);
  });
}

namespace {

// The list is a function-local static, so it exists at the first registration whatever the order
// of static initialisation.
std::vector<MenuWiring>& wirings() {
  static std::vector<MenuWiring> all;
  return all;
}

}  // namespace

void registerMenuWiring(MenuWiring wiring) {
  // Function pointers are compared, so a second registration of the same function leaves the first
  // entry and its place in the order.
  if (std::ranges::find(wirings(), wiring) == wirings().end()) wirings().push_back(wiring);
}

void wireMenus(App& app, TMAIN& main) {
  for (MenuWiring wiring : wirings()) wiring(app, main);
}

}  // namespace yl
