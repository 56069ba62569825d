// Fitting windows onto the screen's free area: left alone where they fit, smaller to stay at
// their place, moved in as little as it takes, scrolling where the controls need more room
// than the screen has.
#include "platform/screenfit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

using namespace yl;

namespace {

const QMargins kFrame(1, 24, 1, 1);

// A window whose controls need `need` (a block that cannot shrink, a button below it) and
// which opens at `at` with `size`; `laidOut` false places the controls by hand.
std::unique_ptr<QDialog> window(QPoint at, QSize size, QSize need, bool laidOut = true) {
  auto w = std::make_unique<QDialog>();
  auto* block = new QWidget(w.get());
  auto* button = new QPushButton(QStringLiteral("退出"), w.get());
  button->setObjectName(QStringLiteral("BitBtn2"));
  if (laidOut) {
    block->setMinimumSize(need - QSize(0, 40));
    auto* layout = new QVBoxLayout(w.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(block);
    layout->addWidget(button);
    button->setFixedHeight(40);
  } else {
    block->setGeometry(0, 0, need.width(), need.height() - 40);
    button->setGeometry(0, need.height() - 40, need.width(), 40);
  }
  w->resize(size);
  w->move(at);
  return w;
}

struct Desktop {
  explicit Desktop(QRect area) { setDeskForTesting(Desk{area, kFrame}); }
  ~Desktop() { setDeskForTesting(std::nullopt); }
};

}  // namespace

TEST(ScreenFit, WindowsFitTheFreeAreaAsLittleChangedAsPossible) {
  const QRect area(0, 0, 1280, 720);  // 1280 × 768 less a 48-pixel taskbar
  struct Case {
    const char* what;
    QPoint at;
    QSize size;
    QSize need;
    bool laidOut;
    QPoint place;  // where the frame stands afterwards
    QSize result;
    bool scrolls;
  };
  const Case cases[] = {
      {"fits: left exactly as it is", {100, 80}, {600, 500}, {300, 300}, true, {100, 80}, {600, 500}, false},
      {"ends on the area's last row", {0, 80}, {1278, 615}, {300, 300}, true, {0, 80}, {1278, 615}, false},
      {"too tall at its place: smaller, same place",
       {0, 80},
       {1270, 640},
       {300, 500},
       true,
       {0, 80},
       {1270, 615},
       false},
      {"too wide at its place: narrower",
       {400, 0},
       {1000, 300},
       {600, 300},
       true,
       {400, 0},
       {878, 300},
       false},
      {"needs more than its place: moved up as far as it must",
       {0, 300},
       {600, 600},
       {300, 600},
       true,
       {0, 95},
       {600, 600},
       false},
      {"above and left of the area: moved in",
       {-50, -30},
       {400, 300},
       {300, 300},
       true,
       {0, 0},
       {400, 300},
       false},
      {"controls need more than the screen: as tall as the area, scrolling",
       {0, 80},
       {800, 900},
       {600, 900},
       true,
       {0, 0},
       {800, 695},
       true},
      {"hand-placed controls larger than the screen scroll too",
       {0, 80},
       {1400, 300},
       {1400, 300},
       false,
       {0, 80},
       {1278, 300},
       true},
  };
  Desktop desk(area);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = window(c.at, c.size, c.need, c.laidOut);
    fitOnDesk(w.get());
    EXPECT_EQ(w->pos(), c.place);
    EXPECT_EQ(w->size(), c.result);
    auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("WindowScroll"));
    EXPECT_EQ(scroll != nullptr, c.scrolls);
    if (!scroll) continue;
    // The button at the far end comes into view by scrolling.
    w->show();
    QCoreApplication::processEvents();
    auto* button = w->findChild<QPushButton*>(QStringLiteral("BitBtn2"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QRect shown(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(shown));
    EXPECT_EQ(shown.bottom(), scroll->viewport()->rect().bottom());
  }
}
