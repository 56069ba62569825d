// Entry of every test program: a widget application on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/features.h"
#include "platform/errors.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("LC_ALL")) qputenv("LC_ALL", "C.UTF-8");
  // As in the program: an error a handler does not catch shows in the error box.
  yl::ShopApplication app(argc, argv);
  yl::setUpApplication(app);
  // Every main window a test makes has its items wired as at start-up.
  yl::registerFeatureMenus();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
