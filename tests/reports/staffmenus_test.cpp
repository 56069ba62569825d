// The staff files reached from the main window, each behind its permission flag.
#include <gtest/gtest.h>

#include "shell/shellhelpers.h"

using namespace yl::test;

TEST(StaffMenus, EachListOpensFromItsItemOnlyWithItsPermission) {
  expectEachItemOpensOnlyWithItsFlag({{"N87", 4, "yl::Tjishizhuli"}, {"N34", 5, "yl::Tyewuyuan"}});
}
