#pragma once
// The main window with the maintenance and SMS menu items wired as at start-up, clicked as
// an operator clicks them.
#include <gtest/gtest.h>

#include <QAction>

#include "shell/mainfrm.h"
#include "shell/maintenance.h"

namespace yl::test {

class MainMenu {
 public:
  explicit MainMenu(App& app) : main(app) { main.setLoginOnFirstShow(false); }

  void click(const QString& item) {
    QAction* a = main.action(item);
    ASSERT_NE(a, nullptr) << item.toStdString();
    a->trigger();
  }

  TMAIN main;
};

}  // namespace yl::test
