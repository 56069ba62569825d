#pragma once
// Main-menu items of the materials: the material list, the issue and the two journal queries.
namespace yl {

class App;
class TMAIN;

void wireMaterials(App& app, TMAIN& main);

}  // namespace yl
