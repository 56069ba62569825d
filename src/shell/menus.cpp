#include "shell/menus.h"

#include "platform/app.h"
#include "shell/mainfrm.h"

namespace yl {

void wireMenus(App& app, TMAIN& main) {
  (void)app;
  (void)main;
}

}  // namespace yl
