#pragma once
// The main window's entries for the arrears settlement (N37) and the factory send and
// return (N74, with its tool button).
namespace yl {

class App;
class TMAIN;

void wireArrears(App& app, TMAIN& main);

}  // namespace yl
