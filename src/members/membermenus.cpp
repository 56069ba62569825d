#include "members/membermenus.h"

#include "members/typeforms.h"
#include "shell/mainfrm.h"

namespace yl {

void wireMembers(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N36"), [&app, m = &main] { openMemberTypes(app, m); });
}

}  // namespace yl
