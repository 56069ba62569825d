#include "counter/arrearsmenus.h"

#include "counter/zhuanchufrm.h"
#include "platform/app.h"
#include "shell/mainfrm.h"

namespace yl {

void wireArrears(App& app, TMAIN& main) {
  main.setOpener(QStringLiteral("N74"), [&app] { app.dialogs().exec(app.form<Tzhuanchu>()); });
}

}  // namespace yl
