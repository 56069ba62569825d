#pragma once
// Opening windows one way. Each child window of the main window declares its caption, and
// its place in the frame when it has one, once:
//
//   class Txiugaimima : public QWidget {
//    public:
//     static QString caption() { return QStringLiteral("操作人员登录密码修改"); }
//     static QPoint place() { return {450, 0}; }   // left, top; optional
//
// openChild<T>(app) brings the open child with that caption forward, or makes one.
// clickItem(app, "N14") clicks a main-menu item from code as the operator would: its gate
// (permission, administrator test, questions) applies, and a disabled item does nothing.
#include <QPoint>
#include <QString>
#include <optional>

#include "platform/app.h"

class QWidget;

namespace yl {

// The open child window captioned `caption`, brought forward; null when none is open.
QWidget* activateChild(App& app, const QString& caption);
// The open child window captioned `caption`, left where it is; null when none is open.
QWidget* shownChild(App& app, const QString& caption);
template <class T>
T* shownChild(App& app) {
  return qobject_cast<T*>(shownChild(app, T::caption()));
}
// Puts `w` into the main window as a child captioned `caption`, at `place` when given, and
// shows it.
void addChild(App& app, QWidget* w, const QString& caption, std::optional<QPoint> place);

template <class T>
T* openChild(App& app) {
  if (QWidget* open = activateChild(app, T::caption())) return qobject_cast<T*>(open);
  auto* w = new T(app);
  std::optional<QPoint> place;
  if constexpr (requires { T::place(); }) place = T::place();
  addChild(app, w, T::caption(), place);
  return w;
}

// Clicks the main-menu item, tool button or pop-up item `name`; false when there is no such
// item or it is disabled (then nothing happens).
bool clickItem(App& app, const QString& name);

}  // namespace yl
