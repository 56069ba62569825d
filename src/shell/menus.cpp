#include "shell/menus.h"

#include "platform/app.h"
#include "shell/mainfrm.h"
#include "shell/printingmenus.h"

namespace yl {

void wireMenus(App& app, TMAIN& main) {
  wirePrinting(app, main);
}

}  // namespace yl
