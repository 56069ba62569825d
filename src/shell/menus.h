#pragma once
// What the main window's items open. Each feature folder offers a wiring function that
// connects its own items through TMAIN::setOpener (the main window applies each item's gate
// first, from the menu table); the program registers every one once at start (src/app), and
// each main window runs them, in the order registered, when it has built its actions.
namespace yl {

class App;
class TMAIN;

using MenuWiring = void (*)(App& app, TMAIN& main);

// Adds a wiring for every main window made from now on; registering one again does nothing.
void registerMenuWiring(MenuWiring wiring);
// Runs every registered wiring on `main`.
void wireMenus(App& app, TMAIN& main);

// The shell's own items: password change, operators, help, about, away lock.
void wireShellMenus(App& app, TMAIN& main);

}  // namespace yl
