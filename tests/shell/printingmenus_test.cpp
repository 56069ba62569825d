#include "shell/printingmenus.h"

#include <gtest/gtest.h>

#include <QAction>

#include "shell/beijingfrm.h"
#include "shell/dayinshezhifrm.h"
#include "shell/mainfrm.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The main window wires its own items once it builds them; until then the test makes them.
void ensureWired(App& app, TMAIN& main) {
  if (main.action(QStringLiteral("N7"))) return;
  for (const char* name : {"N7", "N55", "N54", "N56"}) {
    auto* a = new QAction(&main);
    a->setObjectName(QString::fromLatin1(name));
  }
  wirePrinting(app, main);
}

}  // namespace

TEST(PrintingMenus, ItemsAndPopUpsOpenTheirWindowsUnlessTheItemIsDisabled) {
  struct Case {
    const char* trigger;
    const char* disabled;  // the menu item the login switched off, if any
    const char* opens;     // class of the window shown, if any
  };
  const std::vector<Case> cases = {
      {"N7", nullptr, "yl::Tdayinshezhi"},
      {"N56", nullptr, "yl::Tdayinshezhi"},
      {"N55", nullptr, "yl::Tbeijing"},
      {"N54", nullptr, "yl::Tbeijing"},
      {"N56", "N7", nullptr},
      {"N54", "N55", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trigger) + (c.disabled ? std::string(" with ") + c.disabled + " off" : ""));
    Shop shop;
    TMAIN main(shop.app());
    ensureWired(shop.app(), main);
    if (c.disabled) main.action(QString::fromLatin1(c.disabled))->setEnabled(false);
    main.action(QString::fromLatin1(c.trigger))->trigger();
    std::vector<DialogCall> shown;
    for (const DialogCall& call : shop.dialogs().calls())
      if (call.kind == "exec") shown.push_back(call);
    if (!c.opens) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.opens);
  }
}
