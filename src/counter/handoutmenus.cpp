/*
 * Registers openers for N18 and N5; N5 shows the tag dialog modally, parented to the main window.
 */
#include "counter/handoutmenus.h"

#include "counter/quyifrm.h"
#include "counter/xiepaifrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireHandOut(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N18"), [&app] { openChild<Tquyi>(app); });
  main.setOpener(QStringLiteral("N5"), [&app, m = &main] {
    Txiepai tags(app, m);
    app.dialogs().exec(tags);
  });
}

}  // namespace yl
