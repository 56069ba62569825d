#pragma once
// The main window's entries into the order counter.
namespace yl {

class App;
class TMAIN;

// N17 (and its tool button) shows the intake window; N6 opens the pickers' pop-up settings.
void wireCounter(App& app, TMAIN& main);

}  // namespace yl
