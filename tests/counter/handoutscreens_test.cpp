// Pictures of the hand-out windows for looking at them (run with
// --gtest_also_run_disabled_tests; they land in YL_SHOTS or /tmp).
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "counter/fujianxinxifrm.h"
#include "counter/qiankuantishifrm.h"
#include "counter/quyifrm.h"
#include "counter/xiepaifrm.h"
#include "members/duanxinneirongfrm.h"
#include "platform/checklistview.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/recordingprinter.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;

namespace {

// Builds the picture path in YL_SHOTS, or /tmp when it is unset; for example "handout" becomes
// /tmp/handout.png.
QString shot(const char* name) {
  return QDir(qEnvironmentVariable("YL_SHOTS", QStringLiteral("/tmp")))
      .filePath(QString::fromLatin1(name) + ".png");
}

// Registers a handler for the next dialog of type T to run, so it must come before the step that
// opens that dialog; it settles pending events before grabbing.
template <class T>
void grabOnExec(ScriptedDialogs& d, const char* name) {
  d.onExec<T>([name](T& w) {
    settle();
    w.grab().save(shot(name));
  });
}

}  // namespace

TEST(HandOutScreens, DISABLED_Grab) {
  MainWindowFixture f;
  f.main.resize(1366, 768);
  f.main.show();
  seed::Seed s(f.shop.db());
  s.member({.card = "V001", .name = "张三", .phone = "13800000001", .balance = 800});
  s.tags({.prefix = "A", .start = "001", .count = 5});
  // Of ten orders, those with i divisible by 3 (0, 3, 6, 9) are unpaid, and only the first three
  // carry tag A001.
  for (int i = 0; i < 10; ++i) {
    s.order({.card = "V001",
             .paid = i % 3 != 0,
             .lines = {{.item = "剪发", .colour = "黑", .remark = "无", .tag = i < 3 ? "A001" : ""},
                       {.item = "烫发", .quantity = 2, .brand = "品牌" + QString::number(i)}}});
  }
  f.main.action(QStringLiteral("N18"))->trigger();
  Tquyi* w = f.child<Tquyi>();
  // Enlarges the sub-window so more list rows fit in the picture.
  qobject_cast<QMdiSubWindow*>(w->parentWidget())->resize(1360, 640);
  click(w->BitBtn3);
  settle();
  std::printf("rows %d\n", w->ListView1->rowCount());
  f.main.grab().save(shot("handout"));
  w->ListView1->setCurrentRow(0);
  // Set before Reprint so the reprinted image uses a width of 120.
  f.shop.setting(QStringLiteral("宽度"), QStringLiteral("120"));
  w->Reprint();
  f.shop.printer().image(0).save(shot("handout-reprint-120"));
  grabOnExec<Tfujianxinxi>(f.dialogs(), "handout-detail");
  w->ShowDetail();
  grabOnExec<Tqiankuantishi>(f.dialogs(), "handout-arrears-choice");
  f.dialogs().answer(true);
  click(w->BitBtn5);
  grabOnExec<Tduanxinneirong>(f.dialogs(), "handout-sms");
  f.dialogs().answer(true);
  w->RemindBySms();
  // Registered before the tags window runs, so a Tpiliangfaka opened by clicking BitBtn1 there is
  // grabbed too.
  grabOnExec<Tpiliangfaka>(f.dialogs(), "tags-batch");
  f.dialogs().onExec<Txiepai>([](Txiepai& t) {
    settle();
    t.grab().save(shot("tags"));
    // Clicked only after the tags picture is saved.
    click(t.BitBtn1);
  });
  f.main.action(QStringLiteral("N5"))->trigger();
}
