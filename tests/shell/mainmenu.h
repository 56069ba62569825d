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
  explicit MainMenu(App& app) : main(app) {
    // A main window that does not build its menu yet gets the items here.
    if (!main.action(QStringLiteral("N3"))) {
      for (const char* name : {"N3", "N12", "N4", "N25", "N84"}) {
        auto* a = new QAction(&main);
        a->setObjectName(QString::fromLatin1(name));
      }
      wireMaintenance(app, main);
    }
  }

  void click(const QString& item) {
    QAction* a = main.action(item);
    ASSERT_NE(a, nullptr) << item.toStdString();
    a->trigger();
  }

  TMAIN main;
};

}  // namespace yl::test
