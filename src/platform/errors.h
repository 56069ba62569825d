#pragma once
// The one error box of the program, and the last-resort catch around every handler.
//
// A window catches an error only where it has its own message to show or something to put
// back; anything a handler does not catch reaches ShopApplication::notify, which shows its
// text in the same box and lets the program go on.
//
//   try { … } catch (const DbError& e) { showError(app.dialogs(), this, e.text()); }
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "core/settings.h"

namespace yl {

class Dialogs;

// A box titled "错误" with the error icon.
void showError(Dialogs& dialogs, QWidget* owner, const QString& text);

// A refused input: a box titled "提示" with the error icon, then the focus to `field` (when
// given), where the operator puts it right.
void refuseInput(Dialogs& dialogs, QWidget* owner, QWidget* field, const QString& text);
// A typed value the settings file cannot hold, refused as input: its message, then the focus
// to the field of `fields` that holds the refused key.
void refuseSetting(Dialogs& dialogs, QWidget* owner, const SettingsRefused& refused,
                   const std::vector<std::pair<keys::Key, QWidget*>>& fields);

// Runs a window's handler so that a database error it does not catch itself (a read before
// its transaction, a check against the database) ends in the window's own error box, owned by
// `owner`, and not in the last-resort one; what the operator typed stays. False when a
// database error stopped the handler.
//   void Tx::BitBtn1Click() { runShowingDbErrors(app_.dialogs(), this, [this] { save(); }); }
bool runShowingDbErrors(Dialogs& dialogs, QWidget* owner, const std::function<void()>& handler);

// The text an error carries for the operator: the Chinese sentence of a DbError (never the
// database engine's own text), the message of any other error.
QString errorText(const std::exception& e);

// The dialogs the last-resort catch shows its box through: each App adds its own while it
// lives; the one added last is used.
void addLastResortDialogs(Dialogs* dialogs);
void removeLastResortDialogs(Dialogs* dialogs);
Dialogs* lastResortDialogs();
// Shows what escaped a handler of `receiver` (null when unknown), owned by its window.
void reportUncaught(QObject* receiver, const QString& text);

// The program's QApplication (and the tests'): every event a handler throws out of ends in
// the error box instead of ending the program. Qt cannot carry an exception through its event
// loop, so it is caught here, where each event is delivered.
class ShopApplication : public QApplication {
 public:
  ShopApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace yl
