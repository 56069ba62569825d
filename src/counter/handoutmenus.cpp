#include "counter/handoutmenus.h"

#include "counter/quyifrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireHandOut(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N18"), [&app] { openChild<Tquyi>(app); });
}

}  // namespace yl
