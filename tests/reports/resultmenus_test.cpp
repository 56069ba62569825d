// The salesperson results, commission statistics and material windows reached from the main
// window, each behind its permission flag.
#include <gtest/gtest.h>

#include <QAction>

#include "shell/mainfrm.h"
#include "shell/shellhelpers.h"

using namespace yl;
using namespace yl::test;

TEST(ResultMenus, EachWindowOpensFromItsItemOnlyWithItsPermission) {
  struct Case {
    const char* item;
    int flag;
    const char* window;
  };
  const Case cases[] = {
      {"N35", 33, "yl::Tyiji"},
      {"N93", 32, "yl::Ttichengtongji"},
      {"N89", 22, "yl::Tyongliaokucun"},
      {"N90", 23, "yl::Tyongliaozhichu"},
      {"N91", 24, "yl::Tyongliaorukuchaxun"},
      {"N92", 25, "yl::Tyongliaozhichuchaxun"},
  };
  for (const Case& c : cases) {
    for (bool allowed : {true, false}) {
      SCOPED_TRACE(std::string(c.item) + (allowed ? " allowed" : " refused"));
      Shop shop{QString()};
      TMAIN main(shop.app());
      main.setLoginOnFirstShow(false);
      addOperator(shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("1"), {});
      if (allowed)
        exec(shop.db(),
             QStringLiteral("update \"操作员\" set \"%1\" = 1 where \"操作员\" = '0002'").arg(c.flag));
      scriptLogin(shop, QStringLiteral("0002"), QStringLiteral("1"));
      main.Timer1Timer();
      QAction* item = main.action(QString::fromLatin1(c.item));
      EXPECT_EQ(item->isEnabled(), allowed);
      item->trigger();
      QStringList opened;
      for (const auto& call : shop.dialogs().calls())
        if (call.kind == "exec" && call.text != "yl::Tloginform") opened << call.text;
      EXPECT_EQ(opened, allowed ? QStringList({QString::fromLatin1(c.window)}) : QStringList());
    }
  }
}
