#pragma once
// The main window's goods entries: stock list (N51), sale (N50 and its tool button), the
// stock-in query (N21) and the sales query (N52).
namespace yl {

class App;
class TMAIN;

void wireGoods(App& app, TMAIN& main);

}  // namespace yl
