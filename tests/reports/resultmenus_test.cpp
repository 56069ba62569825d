// The salesperson results, commission statistics and material windows reached from the main
// window, each behind its permission flag.
#include <gtest/gtest.h>

#include "shell/shellhelpers.h"

using namespace yl::test;

TEST(ResultMenus, EachWindowOpensFromItsItemOnlyWithItsPermission) {
  expectEachItemOpensOnlyWithItsFlag({
      {"N35", 33, "yl::Tyiji"},
      {"N93", 32, "yl::Ttichengtongji"},
      {"N89", 22, "yl::Tyongliaokucun"},
      {"N90", 23, "yl::Tyongliaozhichu"},
      {"N91", 24, "yl::Tyongliaorukuchaxun"},
      {"N92", 25, "yl::Tyongliaozhichuchaxun"},
  });
}
