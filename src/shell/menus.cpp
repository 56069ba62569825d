#include "shell/menus.h"

#include "platform/app.h"
#include "shell/mainfrm.h"
#include "shell/maintenance.h"

namespace yl {

void wireMenus(App& app, TMAIN& main) {
  (void)app;
  (void)main;
  wireMaintenance(app, main);
}

}  // namespace yl
