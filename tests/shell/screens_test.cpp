// Every window within reach on a shop's screen: the best screen the program names (1280 × 768
// with a 48-pixel taskbar), a 15-inch counter terminal (1024 × 768, 40-pixel taskbar) and a
// laptop at 150 % (1280 × 720 logical, 48-pixel taskbar). The main window stands maximised with
// a desktop frame (a 24-pixel title bar and one-pixel borders) as a window manager draws it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <vector>

#include "everywindow.h"
#include "platform/screenfit.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"

using namespace yl;
using namespace yl::test;

namespace {

struct ShopScreen {
  const char* name;
  QRect area;  // the screen less its taskbar
  bool best;   // the best resolution the program names: every window opens whole
};

const ShopScreen kScreens[] = {
    {"1280x768", QRect(0, 0, 1280, 768 - 48), true},
    {"1024x768", QRect(0, 0, 1024, 768 - 40), false},
    {"1280x720", QRect(0, 0, 1280, 720 - 48), false},
};
const QMargins kFrame(1, 24, 1, 1);

// The program on one of the screens: the main window maximised as a window manager leaves it.
struct OnScreen {
  explicit OnScreen(const ShopScreen& screen) {
    setDeskForTesting(Desk{screen.area, kFrame});
    f.main.setGeometry(screen.area.marginsRemoved(kFrame));
    QCoreApplication::processEvents();
  }
  ~OnScreen() { setDeskForTesting(std::nullopt); }
  MainWindowFixture f;
};

// What a window showed on one screen.
struct Seen {
  bool whole = false;      // opened entirely within the free area (or the child area)
  bool atPlace = true;     // at its own place, where it has one
  bool reachable = false;  // every control reachable, by scrolling where the window scrolls
  QString detail;
};

QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool scrolls(QWidget* w) {
  return w->findChild<QScrollArea*>(QStringLiteral("WindowScroll"), Qt::FindDirectChildrenOnly);
}

// Controls get at least the room they need, or the window's content scrolls.
bool controlsHaveRoom(QWidget* w) {
  if (scrolls(w) || !w->layout()) return true;
  const QSize need = w->minimumSizeHint();
  return w->width() >= need.width() && w->height() >= need.height();
}

// A top-level window as the program shows it: frame and all within the free area.
Seen seeTopLevel(QWidget* w, const ShopScreen& screen, std::optional<QPoint> place) {
  w->show();
  QCoreApplication::processEvents();
  Seen s;
  const QRect frame(w->pos(), w->size().grownBy(kFrame));
  s.whole = screen.area.contains(frame);
  if (place) s.atPlace = w->pos() == *place;
  s.reachable = s.whole && controlsHaveRoom(w);
  s.detail = rectText(frame) + (scrolls(w) ? QStringLiteral(" scrolling") : QString());
  w->hide();
  return s;
}

// The reach of the child area: the area itself, widened by what its shown scroll bars bring in.
QSize childReach(QMdiArea* mdi) {
  const QSize view = mdi->viewport()->size();
  const QScrollBar* h = mdi->horizontalScrollBar();
  const QScrollBar* v = mdi->verticalScrollBar();
  return {view.width() + (h->isVisible() ? h->maximum() - h->minimum() : 0),
          view.height() + (v->isVisible() ? v->maximum() - v->minimum() : 0)};
}

bool childReachable(QMdiSubWindow* sub, QMdiArea* mdi) {
  const QSize reach = childReach(mdi);
  const QSize need = sub->minimumSizeHint();
  return sub->width() >= need.width() && sub->height() >= need.height() && sub->width() <= reach.width() &&
         sub->height() <= reach.height();
}

template <class T>
Seen seeChild(MainWindowFixture& f) {
  T* w = f.open<T>();
  QCoreApplication::processEvents();
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  QMdiArea* mdi = f.main.mdiArea();
  Seen s;
  s.whole = QRect(QPoint(0, 0), mdi->viewport()->size()).contains(sub->geometry());
  if constexpr (requires { T::place(); }) s.atPlace = sub->pos() == T::place();
  s.detail = rectText(sub->geometry()) + QStringLiteral(" in ") + rectText(mdi->viewport()->rect());
  s.reachable = childReachable(sub, mdi);
  // Maximised, it still reaches every control.
  sub->showMaximized();
  QCoreApplication::processEvents();
  s.reachable = s.reachable && childReachable(sub, mdi);
  sub->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return s;
}

// Child windows are the plain widgets; the dialogs and the intake window stand on their own.
template <class T>
Seen see(MainWindowFixture& f, const ShopScreen& screen) {
  if constexpr (!std::is_base_of_v<QDialog, T> && !std::is_same_v<T, Tshouyi>) {
    return seeChild<T>(f);
  } else if constexpr (std::is_constructible_v<T, App&, QueryFilter>) {
    T w(f.app(), QueryFilter{});
    return seeTopLevel(&w, screen, std::nullopt);
  } else if constexpr (std::is_same_v<T, Tshouyi>) {
    // The intake window's own place: the left edge, 80 pixels from the top.
    return seeTopLevel(&f.app().form<T>(), screen, screen.best ? std::optional(QPoint(0, 80)) : std::nullopt);
  } else {
    return seeTopLevel(&f.app().form<T>(), screen, std::nullopt);
  }
}

struct Window {
  const char* name;
  std::function<Seen(MainWindowFixture&, const ShopScreen&)> see;
};

#define YL_WINDOW(T) Window{#T, [](MainWindowFixture& f, const ShopScreen& s) { return see<T>(f, s); }},

const std::vector<Window>& everyWindow() {
  static const std::vector<Window> all = {YL_EVERY_WINDOW(YL_WINDOW)};
  return all;
}

// The main window: maximised it fits the free area, and its tool buttons lie whole in the bar.
Seen seeMain(MainWindowFixture& f) {
  Seen s;
  const QSize need = f.main.minimumSizeHint();
  const QSize client = f.main.size();
  s.whole = need.width() <= client.width() && need.height() <= client.height();
  auto* bar = f.main.findChild<QToolBar*>(QStringLiteral("RzToolbar1"));
  for (QToolButton* b : bar->findChildren<QToolButton*>()) {
    if (!b->isVisible() || b->objectName().isEmpty()) continue;
    if (!bar->rect().contains(b->geometry())) {
      s.whole = false;
      s.detail += b->objectName() + QLatin1Char(' ') + rectText(b->geometry()) + QLatin1Char(' ');
    }
  }
  s.reachable = s.whole;
  return s;
}

}  // namespace

// On the best screen every window opens whole at its place; on the two smaller ones every
// control of every window can still be reached.
TEST(ShopScreens, EveryWindowOpensWithinReach) {
  for (const ShopScreen& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    OnScreen on(screen);
    std::vector<std::pair<QString, Seen>> seen{{QStringLiteral("TMAIN"), seeMain(on.f)}};
    for (const Window& w : everyWindow()) seen.emplace_back(QString::fromLatin1(w.name), w.see(on.f, screen));
    int whole = 0;
    int reachable = 0;
    for (const auto& [name, s] : seen) {
      whole += s.whole && s.atPlace;
      reachable += s.reachable;
      if (screen.best) {
        EXPECT_TRUE(s.whole && s.atPlace) << name.toStdString() << " " << s.detail.toStdString();
      }
      EXPECT_TRUE(s.reachable) << name.toStdString() << " " << s.detail.toStdString();
    }
    std::printf("%s: opened whole %d / %zu, every control reachable %d / %zu\n", screen.name, whole,
                seen.size(), reachable, seen.size());
  }
}

namespace {

// Whether `control` shows whole inside `view` (a scroll area's or the child area's viewport).
bool showsWhole(QWidget* control, QWidget* view) {
  const QRect r(control->mapTo(view->window(), QPoint(0, 0)) - view->mapTo(view->window(), QPoint(0, 0)),
                control->size());
  return control->isVisible() && view->rect().contains(r);
}

void scrollToEnd(QAbstractScrollArea* area) {
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
  QCoreApplication::processEvents();
}

}  // namespace

// The intake window stands at the left edge, 80 pixels from the top, wherever it fits there; on a
// screen too short for that it moves up as far as it must, never above the free area, and on one
// too short or too narrow for its controls it opens within the free area and scrolls to
// 补打印小票, 保存 and 退出.
TEST(ShopScreens, TheIntakeWindowKeepsItsPlaceWhereItFitsAndScrollsOnASmallScreen) {
  enum Place { AtItsPlace, MovedUp, AtTheTop };
  struct Case {
    const char* screen;
    QRect area;
    Place place;
    bool scrolls;
  };
  const Case cases[] = {
      {"1280x768", QRect(0, 0, 1280, 720), AtItsPlace, false},
      {"1280x660, taskbar at the top", QRect(0, 40, 1280, 620), MovedUp, false},
      {"1280x600, taskbar at the top", QRect(0, 40, 1280, 560), AtTheTop, true},
      {"1024x768", QRect(0, 0, 1024, 728), AtItsPlace, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    OnScreen on(ShopScreen{c.screen, c.area, false});
    on.f.clickItem(QStringLiteral("N17"));  // 前台营业
    Tshouyi& w = on.f.app().form<Tshouyi>();
    ASSERT_TRUE(w.isVisible());
    const QRect frame(w.pos(), w.size().grownBy(kFrame));
    EXPECT_TRUE(c.area.contains(frame)) << rectText(frame).toStdString();
    EXPECT_EQ(w.x(), 0);
    switch (c.place) {
      case AtItsPlace:
        EXPECT_EQ(w.y(), 80);
        break;
      case MovedUp:
        EXPECT_LT(w.y(), 80);
        EXPECT_GT(w.y(), c.area.top());
        // Moved up just enough (the test platform's own one-pixel wider border aside).
        EXPECT_NEAR(frame.bottom(), c.area.bottom(), 1);
        break;
      case AtTheTop:
        EXPECT_EQ(w.y(), c.area.top());
        break;
    }
    auto* area = w.findChild<QScrollArea*>(QStringLiteral("WindowScroll"));
    EXPECT_EQ(area != nullptr, c.scrolls);
    if (!area) {
      EXPECT_GE(w.height(), w.minimumSizeHint().height());
      EXPECT_GE(w.width(), w.minimumSizeHint().width());
      w.hide();
      continue;
    }
    for (const char* name : {"SpeedButton3", "BitBtn1", "BitBtn3"}) {
      QWidget* button = findControl(&w, QString::fromLatin1(name));
      area->ensureWidgetVisible(button);
      QCoreApplication::processEvents();
      EXPECT_TRUE(showsWhole(button, area->viewport())) << name;
    }
    // The member search's result panel opens right below the search box, scrolled or not.
    scrollToEnd(area);
    setText(findControl(&w, QStringLiteral("Edit8")), QStringLiteral("张"));
    QWidget* box = findControl(&w, QStringLiteral("GroupBox4"));
    QWidget* panel = findControl(&w, QStringLiteral("GroupBox5"));
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->mapToGlobal(QPoint(0, 0)), box->mapToGlobal(QPoint(0, box->height())));
    clickNamed(&w, QStringLiteral("BitBtn3"));  // 退出
    EXPECT_FALSE(w.isVisible());
  }
}

// A child window wider or taller than the child area is brought in by the area's scroll bars,
// maximised or not: on the counter terminal's screen 营业记录查询 scrolls to 会员类型 and 退出.
TEST(ShopScreens, TheChildAreaScrollsToAChildLargerThanItself) {
  OnScreen on(kScreens[1]);
  on.f.clickItem(QStringLiteral("N23"));  // 营业记录查询
  auto* w = on.f.child<Tdanlishi>();
  ASSERT_TRUE(w);
  auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
  QMdiArea* mdi = on.f.main.mdiArea();
  QWidget* exitButton = findControl(w, QStringLiteral("BitBtn2"));
  QWidget* memberType = findControl(w, QStringLiteral("ComboBox4"));
  for (const bool maximised : {false, true}) {
    SCOPED_TRACE(maximised);
    if (maximised) sub->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_GT(sub->width(), mdi->viewport()->width());
    EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
    EXPECT_GE(sub->height(), sub->minimumSizeHint().height());
    EXPECT_FALSE(showsWhole(exitButton, mdi->viewport()));
    ASSERT_TRUE(mdi->horizontalScrollBar()->isVisible());
    scrollToEnd(mdi);
    EXPECT_TRUE(showsWhole(exitButton, mdi->viewport()));
    EXPECT_TRUE(showsWhole(memberType, mdi->viewport()));
    mdi->horizontalScrollBar()->setValue(0);
    mdi->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
  }
  scrollToEnd(mdi);
  click(exitButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(on.f.child<Tdanlishi>());
}
