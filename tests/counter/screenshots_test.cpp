// Pictures of the counter windows for looking at them (run with
// --gtest_also_run_disabled_tests under a real display; they land in YL_SHOTS or /tmp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "core/sql.h"
#include "counter/intakesettings.h"
#include "counter/pickers.h"
#include "counter/shouyifrm.h"
#include "counter/xuanzeshoujianfrm.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

QString shotPath(const QString& name) {
  // Screenshots are written to the directory in YL_SHOTS, or /tmp when it is unset, as name.png.
  const QString dir = qEnvironmentVariable("YL_SHOTS", QStringLiteral("/tmp"));
  return QDir(dir).filePath(name + QStringLiteral(".png"));
}

void grabDialog(Shop& shop, QDialog& d, const QString& name) {
  // The handler is keyed by class name, so a single helper covers every dialog type. It settles,
  // grabs the dialog while exec has it on screen, and returns, which lets exec end.
  shop.dialogs().onExecNamed(QString::fromLatin1(d.metaObject()->className()), [name](QDialog& dlg) {
    settle();
    dlg.grab().save(shotPath(name));
  });
  shop.app().dialogs().exec(d);
}

}  // namespace

TEST(CounterScreens, DISABLED_Grab) {
  Shop shop;
  // Remarks, accessories and tags are seeded so those pickers have rows to draw.
  exec(shop.db(),
       QStringLiteral("insert into 瑕疵 (瑕疵, 拼音) values ('起球', 'QQ'), ('掉色', 'DS'), ('破洞', 'PD')"));
  exec(shop.db(), QStringLiteral("insert into 附件 (附件, 拼音) values ('腰带', 'YD'), ('帽子', 'MZ')"));
  exec(shop.db(), QStringLiteral("insert into 鞋牌 (鞋牌) values ('A001'), ('A002')"));
  Tshouyi& w = shop.app().form<Tshouyi>();
  // The window's minimum size hint is printed before the first shot.
  std::printf("minimum %d x %d\n", w.minimumSizeHint().width(), w.minimumSizeHint().height());
  w.show();
  QApplication::setActiveWindow(&w);
  settle();
  w.grab().save(shotPath(QStringLiteral("shouyi")));
  exec(shop.db(),
       QStringLiteral("insert into 会员信息 (会员卡号, 会员姓名, 联系电话, 卡内金额, 会员类型, 折扣) "
                      "values ('V001', '张三', '13800000001', 500, '金卡', 8)"));
  w.Edit1->setText(QStringLiteral("V001"));
  pressEnter(w.Edit1);
  for (const char* item : {"洗发", "烫发", "皮肤护理"}) {
    w.Edit10->setText(QString::fromUtf8(item));
    // Focus goes to the discount box, where picking an item leaves it, before each line is added.
    w.ComboBox2->setFocus();
    w.BitBtn2Click();
  }
  settle();
  w.grab().save(shotPath(QStringLiteral("shouyi-lines")));
  // The search box is emptied and focused so the third shot shows the window in its search state.
  setText(w.Edit8, QStringLiteral(""));
  w.Edit8->setFocus();
  settle();
  w.grab().save(shotPath(QStringLiteral("shouyi-search")));
  grabDialog(shop, shop.app().form<Tdanxuanleixing>(), QStringLiteral("item-picker"));
  grabDialog(shop, shop.app().form<Tdanxuanxiangmu>(), QStringLiteral("category-picker"));
  grabDialog(shop, shop.app().form<Tyanse>(), QStringLiteral("colour-picker"));
  grabDialog(shop, shop.app().form<Tpinpai>(), QStringLiteral("brand-picker"));
  grabDialog(shop, shop.app().form<Txiaci>(), QStringLiteral("remark-picker"));
  grabDialog(shop, shop.app().form<Tduoxuanfujian>(), QStringLiteral("accessory-picker"));
  grabDialog(shop, shop.app().form<Txuanxiepai>(), QStringLiteral("tag-picker"));
  grabDialog(shop, shop.app().form<Txuanzeshoujian>(), QStringLiteral("copy-dialog"));
  // Dialogs not served by form<> are built locally on the app for their shots.
  Tjiagefangshi a(shop.app());
  grabDialog(shop, a, QStringLiteral("price-mode"));
  grabDialog(shop, shop.app().form<Tshezhiqiankuan>(), QStringLiteral("arrears"));
  Tjiange b(shop.app());
  grabDialog(shop, b, QStringLiteral("interval"));
  Ttanchushezhi c(shop.app());
  grabDialog(shop, c, QStringLiteral("popups"));
}
