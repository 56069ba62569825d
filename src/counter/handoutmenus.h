#pragma once
// The main window's entries of the hand-out window and the tag management.
namespace yl {

class App;
class TMAIN;

// N18 opens the hand-out window, N5 the tag management; both stay hidden in the menu, and
// the program reaches them by triggering the items.
void wireHandOut(App& app, TMAIN& main);

}  // namespace yl
