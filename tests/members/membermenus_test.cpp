// The member items of the main window: an item the login switched off opens nothing, and
// the administrator's items refuse every other operator with their own text.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include "memberfixtures.h"
#include "members/huiyuancanshufrm.h"
#include "members/jifencanshufrm.h"
#include "members/leibiefrm.h"
#include "members/pointscardfrm.h"
#include "members/songjifenfrm.h"
#include "members/xiangxijilufrm.h"
#include "shell/mainfrm.h"
#include "shell/permissions.h"

using namespace yl;
using namespace yl::test;

namespace {

struct MenuFrame {
  Shop shop;
  TMAIN main;
  explicit MenuFrame(const QString& op) : shop(op), main(shop.app()) { main.setLoginOnFirstShow(false); }
  // The windows shown modally, by class, and the children in the frame.
  QStringList opened() {
    QStringList out;
    for (const DialogCall& c : shop.dialogs().calls())
      if (c.kind == "exec") out << c.text;
    out << QString::number(main.mdiArea()->subWindowList().size());
    return out;
  }
};

}  // namespace

TEST(MemberMenus, ItemsSwitchedOffByTheirPermissionOpenNothing) {
  struct Case {
    int column;  // the permission flag that enables the item
    const char* item;
    const char* opens;  // the window shown with the flag set; "" for a child window
  };
  const std::vector<Case> cases = {
      {7, "N36", "yl::Tleibie"},
      {13, "N32", ""},
      {14, "N81", "yl::Tduihuan"},
      {35, "N83", "yl::Txiangxijilu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(permissionTargets(c.column).contains(QString::fromLatin1(c.item)));
    for (bool allowed : {true, false}) {
      MenuFrame f(QStringLiteral("0002"));
      f.main.action(QString::fromLatin1(c.item))->setEnabled(allowed);
      f.main.action(QString::fromLatin1(c.item))->trigger();
      const QStringList opened = f.opened();
      if (!allowed) {
        EXPECT_EQ(opened, QStringList{"0"});
      } else if (*c.opens) {
        EXPECT_EQ(opened, (QStringList{QString::fromLatin1(c.opens), "0"}));
      } else {
        EXPECT_EQ(opened, QStringList{"1"});
      }
      EXPECT_TRUE(f.shop.dialogs().messages().empty());
    }
  }
}

TEST(MemberMenus, AdministratorItemsRefuseOtherOperators) {
  const QString generic = QStringLiteral("只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！");
  struct Case {
    const char* item;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"N76", generic},
      {"N79", generic},
      {"N80", generic},
      {"N68", generic},
      {"N86", "只有系统管理员有积分清零的权限！请用系统管理员身份登陆后进行积分清零操作！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    MenuFrame f(QStringLiteral("0002"));
    addMember(f.shop, {.card = "C1", .points = 10});
    f.main.action(QString::fromLatin1(c.item))->trigger();
    const auto msgs = f.shop.dialogs().messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, c.refusal);
    EXPECT_EQ(msgs[0].title, "提示");
    EXPECT_EQ(f.opened(), QStringList{"0"});
    EXPECT_EQ(memberField(f.shop, "C1", "积分").toDouble(), 10);
  }
}
