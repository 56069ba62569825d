/*
 * Routes error reports to the program's dialogs. Shown errors and refused inputs become message
 * boxes, and database errors thrown by a wrapped handler are caught and shown. Anything escaping
 * an event handler is caught in ShopApplication::notify and shown through the last registered
 * Dialogs, or logged as a warning when none is registered.
 */
#include "platform/errors.h"

#include <QPointer>
#include <QWidget>
#include <vector>

#include "core/sql.h"
#include "platform/dialogs.h"

namespace yl {

namespace {
// A function-local static, so the vector exists on first use whatever the order of static
// initialisation.
std::vector<Dialogs*>& registered() {
  static std::vector<Dialogs*> dialogs;
  return dialogs;
}
}  // namespace

void showError(Dialogs& dialogs, QWidget* owner, const QString& text) {
  dialogs.message(owner, text, QStringLiteral("错误"), Icon::Error);
}

void refuseInput(Dialogs& dialogs, QWidget* owner, QWidget* field, const QString& text) {
  dialogs.message(owner, text, QStringLiteral("提示"), Icon::Error);
  if (field) field->setFocus();
}

void refuseSetting(Dialogs& dialogs, QWidget* owner, const SettingsRefused& refused,
                   const std::vector<std::pair<keys::Key, QWidget*>>& fields) {
  QWidget* field = nullptr;
  // There is no break, so when several entries hold the refused key the last one wins; with none,
  // field stays null and the focus is left where it is.
  for (const auto& [key, widget] : fields)
    if (key.name() == refused.key()) field = widget;
  refuseInput(dialogs, owner, field, QString::fromUtf8(refused.what()));
}

bool runShowingDbErrors(Dialogs& dialogs, QWidget* owner, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const DbError& e) {
    showError(dialogs, owner, e.text());
    return false;
  }
  return true;
}

QString errorText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->text();
  return QString::fromUtf8(e.what());
}

void addLastResortDialogs(Dialogs* dialogs) {
  registered().push_back(dialogs);
}

void removeLastResortDialogs(Dialogs* dialogs) {
  // This removes every copy of the pointer, so a Dialogs added twice leaves with one call.
  std::erase(registered(), dialogs);
}

Dialogs* lastResortDialogs() {
  return registered().empty() ? nullptr : registered().back();
}

void reportUncaught(QObject* receiver, const QString& text) {
  QWidget* owner = nullptr;
  if (auto* w = qobject_cast<QWidget*>(receiver)) owner = w->window();
  // A receiver that is no widget, or null, falls back to the active window, which may itself be
  // null.
  if (!owner) owner = QApplication::activeWindow();
  Dialogs* dialogs = lastResortDialogs();
  if (!dialogs) {
    qWarning("%s", qPrintable(text));
    return;
  }
  showError(*dialogs, owner, text);
}

ShopApplication::ShopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ShopApplication::notify(QObject* receiver, QEvent* event) {
  // The receiver may be gone once its handler has run (a window closed by it).
  QPointer<QObject> guard(receiver);
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    reportUncaught(guard.data(), errorText(e));
  } catch (...) {
    reportUncaught(guard.data(), QStringLiteral("未知错误"));
  }
  return false;
}

}  // namespace yl
