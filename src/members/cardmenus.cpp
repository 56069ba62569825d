/*
 * Registers the card-issue and recharge windows as the openers of menu codes N30 and N15.
 */
#include "members/cardmenus.h"

#include "members/chongzhifrm.h"
#include "members/xinkafafangfrm.h"
#include "shell/mainfrm.h"

namespace yl {

void wireCards(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N30"), [&app] { openCardIssue(app); });
  main.setOpener(QStringLiteral("N15"), [&app] { openRecharge(app); });
}

}  // namespace yl
