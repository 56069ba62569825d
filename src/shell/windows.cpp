/*
 * Routes window opening through the main window, found by qobject_cast on app.mainWindow(). When
 * that is not a TMAIN, the lookups return null, clickItem returns false and addChild shows the
 * window on its own.
 */
#include "shell/windows.h"

#include "shell/mainfrm.h"

namespace yl {

namespace {
TMAIN* mainOf(App& app) {
  return qobject_cast<TMAIN*>(app.mainWindow());
}
}  // namespace

QWidget* activateChild(App& app, const QString& caption) {
  TMAIN* main = mainOf(app);
  if (!main) return nullptr;
  QWidget* w = main->childWindow(caption);
  // ActivateChild runs only after childWindow found the caption, so a caption with no open window
  // is never activated.
  if (w) main->ActivateChild(caption);
  return w;
}

QWidget* shownChild(App& app, const QString& caption) {
  TMAIN* main = mainOf(app);
  return main ? main->childWindow(caption) : nullptr;
}

void addChild(App& app, QWidget* w, const QString& caption, std::optional<QPoint> place) {
  TMAIN* main = mainOf(app);
  if (!main) {
    // No frame (a window tried alone): the window stands by itself.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(caption);
    if (place) w->move(*place);
    w->show();
    return;
  }
  main->addChild(w, caption, place.value_or(QPoint(-1, -1)));
}

bool clickItem(App& app, const QString& name) {
  TMAIN* main = mainOf(app);
  return main && main->clickItem(name);
}

}  // namespace yl
