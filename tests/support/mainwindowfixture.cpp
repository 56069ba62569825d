/*
 * Starts the program's main window over a test shop and drives its menu items and login. It offers
 * a login through a scripted answer to the login dialog.
 */
#include "support/mainwindowfixture.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include "shell/login.h"
#include "support/drivers.h"

namespace yl::test {

// shop is declared before main, so it is built first and main can take shop.app().
MainWindowFixture::MainWindowFixture(const QString& operatorCode) : shop(operatorCode), main(shop.app()) {
  main.setLoginOnFirstShow(false);
  main.show();
}

MainWindowFixture::~MainWindowFixture() = default;

bool MainWindowFixture::clickItem(const QString& name) {
  // A missing item is reported, but the click is still attempted and its result returned.
  EXPECT_TRUE(main.action(name)) << "no item " << name.toStdString();
  return yl::clickItem(shop.app(), name);
}

void MainWindowFixture::login(const QString& code, const QString& password) {
  shop.dialogs().onExec<Tloginform>([code, password](Tloginform& dlg) {
    auto* combo = find<QComboBox>(&dlg, QStringLiteral("cbusername"));
    const int i = combo->findText(code);
    // A failing ASSERT inside the handler returns only from the handler.
    ASSERT_GE(i, 0) << "no operator " << code.toStdString();
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so it is emitted as a user's pick would.
    emit combo->activated(i);
    setText(findControl(&dlg, QStringLiteral("edtpassword")), password);
    clickNamed(&dlg, QStringLiteral("button1"));
  });
  // The handler above must be registered before this call, so the dialog is answered when it runs.
  main.Timer1Timer();
  EXPECT_EQ(shop.app().currentOperator(), code);
}

}  // namespace yl::test
