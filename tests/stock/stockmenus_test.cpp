// The price list and the common items reached from the main window, with its gates.
#include <gtest/gtest.h>

#include <QAction>

#include "shell/mainfrm.h"
#include "shell/shellhelpers.h"
#include "stock/meixieleixingfrm.h"

using namespace yl;
using namespace yl::test;

namespace {

// The main window after `code` logged in with every flag but `missing`.
struct LoggedIn {
  Shop shop;
  TMAIN main;
  // The login dialog is not shown on first show; the login is scripted below instead. Flags are
  // numbered from 1, so a `missing` of 0 sets all 35 flags. Operator 0001 is not added and logs in
  // with an empty password.
  LoggedIn(const QString& code, int missing) : shop(QString()), main(shop.app()) {
    main.setLoginOnFirstShow(false);
    if (code != QLatin1String("0001")) {
      addOperator(shop, code, QStringLiteral("小王"), QStringLiteral("1"), {});
      for (int f = 1; f <= 35; ++f)
        if (f != missing)
          exec(shop.db(), QStringLiteral("update \"操作员\" set \"%1\" = 1 where \"操作员\" = ?").arg(f),
               {code});
    }
    scriptLogin(shop, code, code == QLatin1String("0001") ? QString() : QStringLiteral("1"));
    main.Timer1Timer();
  }
  QStringList opened() {
    QStringList out;
    // Only exec calls are kept, without the login form, so the list holds just the windows that
    // menu actions opened.
    for (const auto& c : shop.dialogs().calls())
      if (c.kind == "exec" && c.text != "yl::Tloginform") out << c.text;
    return out;
  }
};

}  // namespace

TEST(StockMenus, PriceListOpensFromItsItemOnlyWithItsPermission) {
  {
    LoggedIn s(QStringLiteral("0002"), 0);
    s.main.action(QStringLiteral("N13"))->trigger();
    EXPECT_EQ(s.opened(), QStringList({"yl::Tmeixieleixing"}));
  }
  {
    // With flag 3 withheld, N13 is expected disabled, and triggering it anyway opens nothing.
    LoggedIn s(QStringLiteral("0002"), 3);
    QAction* item = s.main.action(QStringLiteral("N13"));
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(s.opened().isEmpty());
  }
}
