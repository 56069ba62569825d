#pragma once
// The main window's entries for the price list (N13) and the common items (N38).
namespace yl {

class App;
class TMAIN;

void wireStock(App& app, TMAIN& main);

}  // namespace yl
