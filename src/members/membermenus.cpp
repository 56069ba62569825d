#include "members/membermenus.h"

#include "members/huiyuancanshufrm.h"
#include "members/kamimaxiugaifrm.h"
#include "members/typeforms.h"
#include "members/zhaohuimimafrm.h"
#include "shell/mainfrm.h"

namespace yl {

void wireMembers(App& app, TMAIN& main) {
  TMAIN* m = &main;
  main.setOpener(QStringLiteral("N36"), [&app, m] { openMemberTypes(app, m); });
  main.setOpener(QStringLiteral("N32"),
                 [m] { m->openChild<Tkamimaxiugai>(Tkamimaxiugai::caption(), Tkamimaxiugai::place()); });
  main.setOpener(QStringLiteral("N31"),
                 [m] { m->openChild<Tzhaohuimima>(Tzhaohuimima::caption(), Tzhaohuimima::place()); });
  main.setOpener(QStringLiteral("N68"), [&app] { app.dialogs().exec(app.form<Thuiyuancanshu>()); });
}

}  // namespace yl
