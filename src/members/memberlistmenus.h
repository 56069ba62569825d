#pragma once
// Main-menu items of the member file: the member list (N14) and card loss (N10); and the two
// member imports behind the card-issue window's "批量导入会员档案".
namespace yl {

class App;
class TMAIN;

void wireMemberList(App& app, TMAIN& main);

}  // namespace yl
