#pragma once
// The program's parts put together: every feature folder's menu openers registered for the
// main window. Called once before the first main window is made (by the program, the test
// programs and the timing tool alike).
namespace yl {

void registerFeatureMenus();

}  // namespace yl
