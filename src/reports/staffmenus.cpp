#include "reports/staffmenus.h"

#include "platform/app.h"
#include "reports/jishizhulifrm.h"
#include "reports/yewuyuanfrm.h"
#include "shell/mainfrm.h"

namespace yl {

// The login's permission flags enable N87 and N34; the main window applies them.
void wireStaff(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N87"), [&app] { app.dialogs().exec(app.form<Tjishizhuli>()); });
  main.setOpener(QStringLiteral("N34"), [&app] { openSalespersons(app); });
}

}  // namespace yl
