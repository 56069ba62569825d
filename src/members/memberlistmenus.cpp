/*
 * Hooks the member list (N14) and card loss (N10) menu items to their child windows, and gives the
 * card-issue form its two Excel import callbacks.
 */
#include "members/memberlistmenus.h"

#include "members/guashifrm.h"
#include "members/memberimports.h"
#include "members/xinhuiyuanfrm.h"
#include "members/xinkafafangfrm.h"
#include "shell/mainfrm.h"
#include "shell/windows.h"

namespace yl {

void wireMemberList(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N14"), [&app] { openChild<Txinhuiyuan>(app); });
  main.setOpener(QStringLiteral("N10"), [&app] { openChild<Tguashi>(app); });
  // The card issue's "批量导入会员档案" drops down the two imports.
  Txinkafafang& issue = app.form<Txinkafafang>();
  issue.openStoredValueImport = [&app] { openStoredValueMemberImport(app); };
  issue.openCountImport = [&app] { openCountCardMemberImport(app); };
}

}  // namespace yl
