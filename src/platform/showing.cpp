#include "platform/showing.h"

#include <QEvent>
#include <QMdiSubWindow>

namespace yl {

namespace {

// Watches how a window was last hidden: by the program, or by minimising.
class ShowWatcher : public QObject {
 public:
  explicit ShowWatcher(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("ShowWatcher"));
    window->installEventFilter(this);
  }
  bool hiddenByProgram = true;  // never shown yet

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Hide && watched == parent()) {
      auto* w = static_cast<QWidget*>(watched);
      // Minimising a window hides it spontaneously; minimising a child inside the frame
      // hides the window in the child's frame, which is then minimised.
      auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
      const bool minimising = e->spontaneous() || (frame && frame->isMinimized());
      if (!minimising) hiddenByProgram = true;
    }
    return false;
  }
};

}  // namespace

bool shownByProgram(QWidget* window, const QShowEvent* e) {
  auto* watcher = window->findChild<ShowWatcher*>(QStringLiteral("ShowWatcher"), Qt::FindDirectChildrenOnly);
  if (!watcher) watcher = new ShowWatcher(window);
  if (e->spontaneous() || !watcher->hiddenByProgram) return false;
  watcher->hiddenByProgram = false;
  return true;
}

}  // namespace yl
