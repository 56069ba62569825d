#include "stock/materialmenus.h"

#include "platform/app.h"
#include "shell/mainfrm.h"
#include "stock/yongliaochaxunfrm.h"
#include "stock/yongliaokucunfrm.h"
#include "stock/yongliaozhichufrm.h"

namespace yl {

// The login's permission flags enable N89 to N92; the main window applies them.
void wireMaterials(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N89"), [&app] { app.dialogs().exec(app.form<Tyongliaokucun>()); });
  main.setOpener(QStringLiteral("N90"), [&app] { app.dialogs().exec(app.form<Tyongliaozhichu>()); });
  main.setOpener(QStringLiteral("N91"), [&app] { app.dialogs().exec(app.form<Tyongliaorukuchaxun>()); });
  main.setOpener(QStringLiteral("N92"), [&app] { app.dialogs().exec(app.form<Tyongliaozhichuchaxun>()); });
}

}  // namespace yl
