#pragma once
// One running program: its folder, the data module, the settings file, the dialogs, the
// printer, the clock, the logged-in operator, the main window and the windows that live
// for the whole run. Every window takes App& in its constructor; there are no other globals.
#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/dm1.h"
#include "core/settings.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

class QMainWindow;

namespace yl {

// Carries the after-commit notice of App to the windows that listen.
class ChangeNotice : public QObject {
  Q_OBJECT
 signals:
  void changed(const QStringList& tables);
};

class App {
 public:
  App(QString programFolder, std::unique_ptr<Dialogs> dialogs, std::unique_ptr<Clock> clock);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The program folder and files beside the program.
  const QString& folder() const { return folder_; }
  QString path(const QString& relative) const { return QDir(folder_).filePath(relative); }
  QString databaseFile() const { return path(QStringLiteral("database/database.db")); }

  TDM1& dm() { return dm_; }
  QSqlDatabase& db() { return dm_.ADOConnection1(); }
  // The settings file myini.ini, opened afresh by every read and write.
  Settings settings() const { return Settings(path(QStringLiteral("myini.ini"))); }
  Dialogs& dialogs() { return *dialogs_; }
  Clock& clock() { return *clock_; }

  Printer* printer() { return printer_.get(); }
  void setPrinter(std::unique_ptr<Printer> p) { printer_ = std::move(p); }

  // The operator code chosen at login, and the password exactly as typed then.
  const QString& currentOperator() const { return currentOperator_; }
  const QString& currentPassword() const { return currentPassword_; }
  void setLogin(const QString& code, const QString& password) {
    currentOperator_ = code;
    currentPassword_ = password;
  }
  bool isAdministrator() const { return currentOperator_ == QLatin1String("0001"); }

  QMainWindow* mainWindow() const { return mainWindow_; }
  void setMainWindow(QMainWindow* w) { mainWindow_ = w; }

  // After a commit: the tables the change touched. Every open window that listens to one of
  // them reloads at once (a list shows what a save in another window just wrote). The
  // connection calls this itself after each commit (see watchChanges); no save lists its tables.
  void notifyChanged(const QStringList& tables);
  // Runs `reload` after each commit that touched one of `tables`, for as long as `context`
  // lives (a window passes itself, so closing it ends the subscription).
  QMetaObject::Connection onChanged(QObject* context, QStringList tables, std::function<void()> reload);

  // The one instance of a window that lives for the whole run: made on first use, then
  // kept, so its state persists between showings.
  template <class T>
  T& form() {
    const std::type_index key(typeid(T));
    for (auto& [k, w] : forms_)
      if (k == key) return *static_cast<T*>(w);
    T* w = new T(*this);
    forms_.emplace_back(key, w);
    return *w;
  }
  template <class T>
  bool hasForm() const {
    const std::type_index key(typeid(T));
    for (auto& [k, w] : forms_)
      if (k == key) return true;
    return false;
  }

 private:
  QString folder_;
  TDM1 dm_;
  std::unique_ptr<Dialogs> dialogs_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Printer> printer_;
  QString currentOperator_;
  QString currentPassword_;
  QMainWindow* mainWindow_ = nullptr;
  std::vector<std::pair<std::type_index, QWidget*>> forms_;
  ChangeNotice notice_;
};

}  // namespace yl
