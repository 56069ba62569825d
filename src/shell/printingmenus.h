#pragma once
// The main window's entries for receipt settings and shop appearance.
namespace yl {

class App;
class TMAIN;

// N7 opens the receipt settings, N55 the shop appearance; the pop-up items N56 and N54 run
// those two menu items, so a menu item the login disabled stays shut from the pop-up too.
void wirePrinting(App& app, TMAIN& main);

}  // namespace yl
