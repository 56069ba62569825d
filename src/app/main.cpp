// The program: one copy at a time, the shop database, then the main window, whose first
// showing opens the login.
#include <QApplication>
#include <QCoreApplication>
#include <QScreen>

#include "app/features.h"
#include "core/singleinstance.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/qtdialogs.h"
#include "platform/qtprinter.h"
#include "shell/mainfrm.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  // Whatever a handler does not catch shows in the error box and the program goes on.
  yl::ShopApplication qapp(argc, argv);
  yl::SingleInstance instance(QString::fromUtf8(yl::kMutexName));
  if (!instance.acquired()) return 0;  // another copy runs: end silently
  yl::setUpApplication(qapp);
  // The program ends with the main window, not with the last window closed.
  QApplication::setQuitOnLastWindowClosed(false);

  yl::App app(QCoreApplication::applicationDirPath(), std::make_unique<yl::QtDialogs>(),
              std::make_unique<yl::Clock>());
  app.setPrinter(std::make_unique<yl::QtPrinter>(app.dialogs()));
  if (!yl::openDataModule(app)) return 1;

  yl::registerFeatureMenus();
  yl::TMAIN mainWindow(app);
  // Maximised; the screen's size is set first for desktops without a window manager.
  if (QScreen* screen = mainWindow.screen()) mainWindow.setGeometry(screen->availableGeometry());
  mainWindow.showMaximized();
  return qapp.exec();
}
