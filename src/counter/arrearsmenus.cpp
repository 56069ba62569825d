/*
 * Registers two main-window openers: N37 builds a settlement dialog on each use and runs it
 * modally, and N74 runs the Tzhuanchu form that app.form supplies.
 */
#include "counter/arrearsmenus.h"

#include "counter/qiankuanjiezhangfrm.h"
#include "counter/zhuanchufrm.h"
#include "platform/app.h"
#include "shell/mainfrm.h"

namespace yl {

void wireArrears(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N37"), [&app, m = &main] {
    Tqiankuanjiezhang settlement(app, m);
    app.dialogs().exec(settlement);
  });
  main.setOpener(QStringLiteral("N74"), [&app] { app.dialogs().exec(app.form<Tzhuanchu>()); });
}

}  // namespace yl
