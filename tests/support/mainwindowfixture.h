#pragma once
// A started program for window tests: a shop and its main window, shown, with every menu
// wired as at start-up and an operator logged in ("0001" unless told otherwise; every item
// enabled until login() applies an operator's flags).
//
//   MainWindowFixture f;
//   auto* list = f.open<Tcaozuorenyuan>();   // opened as its menu item opens it
//   f.clickItem("N11");                       // a main-menu item, gate and all
#include <QString>

#include "shell/mainfrm.h"
#include "shell/windows.h"
#include "support/shop.h"

namespace yl::test {

class MainWindowFixture {
 public:
  explicit MainWindowFixture(const QString& operatorCode = QStringLiteral("0001"));
  ~MainWindowFixture();

  App& app() { return shop.app(); }
  ScriptedDialogs& dialogs() { return shop.dialogs(); }

  // Opens the child window T as its menu item does (brought forward when open) and returns it.
  template <class T>
  T* open() {
    return openChild<T>(shop.app());
  }
  // The open child window of class T; null when none is open.
  template <class T>
  T* child() const {
    return main.findChild<T*>();
  }
  // Clicks a main-menu item, tool button or pop-up item; false when it is disabled.
  bool clickItem(const QString& name);
  // Logs `code` in through the login dialog, so the operator's flags decide which items work.
  void login(const QString& code, const QString& password = QString());

  Shop shop;
  TMAIN main;
};

}  // namespace yl::test
