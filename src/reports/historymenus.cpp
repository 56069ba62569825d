/*
 * Binds the main window's menu entries for the history reports, by object name, to the code that
 * opens each report. Six of them open a child window through openChild, and N72 runs the
 * active-customer dialog modally. Every opener captures the App by reference, so the App must
 * outlive the main window's openers.
 */
#include "reports/historymenus.h"

#include "platform/app.h"
#include "reports/chedanlishifrm.h"
#include "reports/chongzhijilufrm.h"
#include "reports/danlishifrm.h"
#include "reports/guashilishifrm.h"
#include "reports/huoyuetongjifrm.h"
#include "reports/shuakajilufrm.h"
#include "reports/yewuyilanfrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireHistories(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N28"), [&app] { openChild<Tyewuyilan>(app); });
  main.setOpener(QStringLiteral("N23"), [&app] { openChild<Tdanlishi>(app); });
  main.setOpener(QStringLiteral("N24"), [&app] { openChild<Tchedanlishi>(app); });
  main.setOpener(QStringLiteral("N22"), [&app] { openChild<Tchongzhijilu>(app); });
  main.setOpener(QStringLiteral("N29"), [&app] { openChild<Tshuakajilu>(app); });
  main.setOpener(QStringLiteral("N27"), [&app] { openChild<Tguashilishi>(app); });
  // The menu item refuses everyone but the administrator before this runs.
  main.setOpener(QStringLiteral("N72"), [&app] { app.dialogs().exec(app.form<Thuoyuetongji>()); });
}

}  // namespace yl
