#pragma once
// Connects the main window's menu items, tool buttons and pop-up items to the windows and
// procedures they open. Each group of windows wires its own items in its own function
// through TMAIN::setOpener (the main window applies each item's gate first); wireMenus
// calls them all once the main window has built its actions.
namespace yl {

class App;
class TMAIN;

void wireMenus(App& app, TMAIN& main);

// The shell's own items: password change, operators, help, about, away lock.
void wireShellMenus(App& app, TMAIN& main);

}  // namespace yl
