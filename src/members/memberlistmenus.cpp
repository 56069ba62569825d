#include "members/memberlistmenus.h"

#include "members/guashifrm.h"
#include "members/xinhuiyuanfrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireMemberList(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N14"), [&app] { openChild<Txinhuiyuan>(app); });
  main.setOpener(QStringLiteral("N10"), [&app] { openChild<Tguashi>(app); });
}

}  // namespace yl
