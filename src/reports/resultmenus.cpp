#include "reports/resultmenus.h"

#include "platform/app.h"
#include "reports/tichengtongjifrm.h"
#include "reports/yijifrm.h"
#include "shell/mainfrm.h"

namespace yl {

// The login's permission flags enable N35 and N93; the main window applies them.
void wireResults(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N35"), [&app] {
    Tyiji dlg(app);
    app.dialogs().exec(dlg);
  });
  main.setOpener(QStringLiteral("N93"), [&app] { app.dialogs().exec(app.form<Ttichengtongji>()); });
}

}  // namespace yl
