#pragma once
// Main-menu items of the salesperson results (N35) and the commission statistics (N93).
namespace yl {

class App;
class TMAIN;

void wireResults(App& app, TMAIN& main);

}  // namespace yl
