/*
 * Connects the main window's N17 entry to the intake window and N6 to the pickers' pop-up
 * settings.
 */
#include "counter/countermenus.h"

#include "counter/intakesettings.h"
#include "counter/shouyifrm.h"
#include "shell/mainfrm.h"

namespace yl {

void wireCounter(App& app, TMAIN& main) {
  TMAIN* m = &main;
  main.setOpener(QStringLiteral("N17"), [&app] { Tshouyi::open(app); });
  main.setOpener(QStringLiteral("N6"), [&app, m] { openPopupSettings(app, m); });
}

}  // namespace yl
