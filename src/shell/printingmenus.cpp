#include "shell/printingmenus.h"

#include <QAction>
#include <functional>
#include <utility>

#include "shell/beijingfrm.h"
#include "shell/dayinshezhifrm.h"
#include "shell/mainfrm.h"

namespace yl {

namespace {

void onTrigger(TMAIN& main, const char* name, std::function<void()> handler) {
  if (QAction* a = main.action(QString::fromLatin1(name)))
    QObject::connect(a, &QAction::triggered, &main, [handler = std::move(handler)] { handler(); });
}

}  // namespace

void wirePrinting(App& app, TMAIN& main) {
  onTrigger(main, "N7", [&app] { openReceiptSettings(app); });
  onTrigger(main, "N55", [&app] { openShopAppearance(app); });
  for (const auto& [popup, item] : {std::pair{"N56", "N7"}, std::pair{"N54", "N55"}})
    onTrigger(main, popup, [&main, item] {
      if (QAction* a = main.action(QString::fromLatin1(item))) a->trigger();
    });
}

}  // namespace yl
