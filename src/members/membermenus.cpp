/*
 * Binds the main window's member items to their actions. Most open a form modally through
 * app.dialogs(); the others open child windows or helper procedures. N86 runs the points zeroing.
 */
#include "members/membermenus.h"

#include "core/sql.h"
#include "members/huiyuancanshufrm.h"
#include "members/jifencanshufrm.h"
#include "members/kamimaxiugaifrm.h"
#include "members/leibiefrm.h"
#include "members/points.h"
#include "members/pointscardfrm.h"
#include "members/songjifenfrm.h"
#include "members/xiangxijilufrm.h"
#include "members/zhaohuimimafrm.h"
#include "platform/errors.h"
#include "shell/mainfrm.h"
#include "shell/procedures.h"
#include "shell/windows.h"

namespace yl {

// The gates run in order: the administrator check, then three confirmations. Only after both does
// the zeroing run.
void zeroAllPointsFromMenu(App& app, QWidget* owner) {
  if (!RequireAdministrator(
          app, owner,
          QStringLiteral("只有系统管理员有积分清零的权限！请用系统管理员身份登陆后进行积分清零操作！")))
    return;
  if (!ConfirmThreeTimes(
          app, owner,
          QStringLiteral("确实进行全部会员积分清零？如果进行本项操作，将要使全部会员的卡内积分都为0！"
                         "该操作不可恢复！请谨慎操作！"),
          QStringLiteral("提示"), kCheckPrefixes))
    return;
  // A DbError is shown and the success message is skipped; other exceptions are not caught here.
  try {
    zeroAllPoints(app);
  } catch (const DbError& e) {
    showError(app.dialogs(), owner, e.text());
    return;
  }
  app.dialogs().message(owner, QStringLiteral("全部会员积分清零成功！"), QStringLiteral("提示"),
                        Icon::Information);
}

void wireMembers(App& app, TMAIN& main) {
  // The main window is captured by pointer so it can own the member-types and zeroing dialogs.
  // Every lambda holds app by reference, so app must outlive the main window.
  TMAIN* m = &main;
  main.setOpener(QStringLiteral("N36"), [&app, m] { openMemberTypes(app, m); });
  main.setOpener(QStringLiteral("N32"), [&app] { openChild<Tkamimaxiugai>(app); });
  main.setOpener(QStringLiteral("N31"), [&app] { openChild<Tzhaohuimima>(app); });
  main.setOpener(QStringLiteral("N68"), [&app] { openPaymentRules(app); });
  main.setOpener(QStringLiteral("N76"), [&app] { app.dialogs().exec(app.form<Tjifencanshu>()); });
  main.setOpener(QStringLiteral("N79"), [&app] { app.dialogs().exec(app.form<Tdangejifen>()); });
  main.setOpener(QStringLiteral("N80"), [&app] { app.dialogs().exec(app.form<Tsongjifen>()); });
  main.setOpener(QStringLiteral("N81"), [&app] { app.dialogs().exec(app.form<Tduihuan>()); });
  main.setOpener(QStringLiteral("N83"), [&app] { app.dialogs().exec(app.form<Txiangxijilu>()); });
  main.setOpener(QStringLiteral("N86"), [&app, m] { zeroAllPointsFromMenu(app, m); });
}

}  // namespace yl
