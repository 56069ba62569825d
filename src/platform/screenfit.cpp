#include "platform/screenfit.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

namespace yl {

namespace {

std::optional<Desk> testDesk;

const QString kScrollName = QStringLiteral("WindowScroll");

// The border, in pixels, a window manager may draw around a window beside its title bar.
constexpr int kBorder = 4;

QMargins frameOf(const QWidget* w) {
  const QRect g = w->geometry();
  const QRect f = w->frameGeometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

QMargins wider(const QMargins& a, const QMargins& b) {
  return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
          std::max(a.bottom(), b.bottom())};
}

// The least a window may be made: what its controls need. A window that places its controls
// by hand cannot be made smaller than it is without cutting them.
QSize leastSize(const QWidget* w) {
  QSize least = w->minimumSize();
  if (w->layout())
    least = least.expandedTo(w->minimumSizeHint());
  else
    least = least.expandedTo(w->size());
  return least;
}

// Smaller, as far as `least` allows, so that from `at` it ends within `room` (positions and
// lengths along one axis).
int shrunk(int length, int least, int at, int roomStart, int roomLength) {
  const int fits = roomStart + roomLength - at;
  return length > fits ? std::max(fits, least) : length;
}

// Moved back inside [roomStart, roomStart + roomLength) as little as it takes.
int movedIn(int at, int length, int roomStart, int roomLength) {
  if (at + length > roomStart + roomLength) at = roomStart + roomLength - length;
  return std::max(at, roomStart);
}

// Along one axis: smaller to stay at its place, else moved in; one that stood before the room's
// start and was moved to it is made smaller again where it now reaches past the room's end.
void fitAxis(int& at, int& length, int least, int roomStart, int roomLength) {
  length = shrunk(length, least, at, roomStart, roomLength);
  at = movedIn(at, length, roomStart, roomLength);
  length = shrunk(length, least, at, roomStart, roomLength);
}

// The main window opens maximised; message boxes and the file, colour and input dialogs size
// themselves to the screen as they show (a message box wraps its text then).
bool sizesItself(const QWidget* w) {
  return qobject_cast<const QMainWindow*>(w) || qobject_cast<const QMessageBox*>(w) ||
         qobject_cast<const QFileDialog*>(w) || qobject_cast<const QColorDialog*>(w) ||
         qobject_cast<const QInputDialog*>(w);
}

class DeskFitting : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched->isWidgetType() && !e->spontaneous()) {
      auto* w = static_cast<QWidget*>(watched);
      const Qt::WindowType type = w->windowType();
      if (w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && !sizesItself(w))
        fitOnDesk(w);
    }
    return false;
  }
};

}  // namespace

Desk deskOf(const QWidget* w) {
  const QMargins own = w ? frameOf(w) : QMargins();
  if (testDesk) return {testDesk->area, wider(testDesk->frame, own)};
  Desk desk;
  QScreen* screen = w ? w->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) desk.area = screen->availableGeometry();
  if (!own.isNull()) {
    desk.frame = own;
    return desk;
  }
  // A window shown for the first time has no frame yet: it gets the title bar the main window
  // wears, and a border on every side (a maximised main window shows none of its own).
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!qobject_cast<QMainWindow*>(top) || !top->isVisible()) continue;
    const QMargins main = frameOf(top);
    desk.frame = wider(desk.frame, QMargins(kBorder, main.top() + kBorder, kBorder, kBorder));
  }
  return desk;
}

void setDeskForTesting(std::optional<Desk> desk) {
  testDesk = desk;
}

bool makeScrollable(QWidget* window) {
  if (window->findChild<QScrollArea*>(kScrollName, Qt::FindDirectChildrenOnly)) return true;
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("WindowContent"));
  const QList<QWidget*> controls = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  if (QLayout* layout = window->layout()) {
    content->setLayout(layout);  // takes the layout and every control it holds
  } else {
    content->setMinimumSize(window->size());
  }
  // Controls placed by hand go along at their places.
  for (QWidget* c : controls) {
    if (c->isWindow() || c->parentWidget() != window) continue;
    const bool shown = !c->isHidden();
    const QPoint at = c->pos();
    c->setParent(content);
    c->move(at);
    c->setVisible(shown);
  }
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  auto* area = new QScrollArea;
  area->setObjectName(kScrollName);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  auto* outer = new QVBoxLayout(window);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(area);
  if (window->isVisible()) area->show();
  return true;
}

void fitOnDesk(QWidget* window) {
  if (!window || !window->isWindow()) return;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
  const Desk desk = deskOf(window);
  if (!desk.area.isValid()) return;
  const QMargins frame = desk.frame;
  const QRect room = desk.area.marginsRemoved(frame);  // where the window's own area may lie
  if (room.isEmpty()) return;

  // One larger than the area scrolls, as large as the area along the side it needs more of.
  QSize least = leastSize(window);
  if ((least.width() > room.width() || least.height() > room.height()) && makeScrollable(window))
    least = least.boundedTo(room.size());
  // The frame's top left is where the window stands; its own area begins inside the frame.
  int x = window->x() + frame.left();
  int y = window->y() + frame.top();
  int width = window->width();
  int height = window->height();
  fitAxis(x, width, least.width(), room.left(), room.width());
  fitAxis(y, height, least.height(), room.top(), room.height());
  const QPoint place(x - frame.left(), y - frame.top());
  if (QSize(width, height) == window->size() && place == window->pos()) return;
  window->resize(width, height);
  window->move(place);
  // Resizing or moving a window the desktop has not framed yet has the desktop take the place
  // for that of the window's own area, a title bar lower than asked: the place is given again as
  // that of the frame, once the native window has taken the new size.
  if (QWindow* handle = window->windowHandle(); handle && handle->size() == window->size())
    handle->setFramePosition(place);
}

void fitInChildArea(QMdiSubWindow* sub, QSize area) {
  if (!sub || sub->isMaximized() || sub->isMinimized()) return;
  const QSize least = sub->minimumSize().expandedTo(sub->minimumSizeHint());
  QSize size = sub->size();
  size.setWidth(shrunk(size.width(), least.width(), sub->x(), 0, area.width()));
  size.setHeight(shrunk(size.height(), least.height(), sub->y(), 0, area.height()));
  if (size != sub->size()) sub->resize(size);
}

void installDeskFitting(QObject* application) {
  application->installEventFilter(new DeskFitting(application));
}

}  // namespace yl
