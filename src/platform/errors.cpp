#include "platform/errors.h"

#include <QPointer>
#include <QWidget>

#include "core/sql.h"
#include "platform/dialogs.h"

namespace yl {

namespace {
Dialogs* g_lastResort = nullptr;
}  // namespace

void showError(Dialogs& dialogs, QWidget* owner, const QString& text) {
  dialogs.message(owner, text, QStringLiteral("错误"), Icon::Error);
}

QString errorText(const std::exception& e) {
  if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->text();
  return QString::fromUtf8(e.what());
}

void setLastResortDialogs(Dialogs* dialogs) {
  g_lastResort = dialogs;
}
Dialogs* lastResortDialogs() {
  return g_lastResort;
}

void reportUncaught(QObject* receiver, const QString& text) {
  QWidget* owner = nullptr;
  if (auto* w = qobject_cast<QWidget*>(receiver)) owner = w->window();
  if (!owner) owner = QApplication::activeWindow();
  if (!g_lastResort) {
    qWarning("%s", qPrintable(text));
    return;
  }
  showError(*g_lastResort, owner, text);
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
