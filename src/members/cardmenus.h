#pragma once
// Menu wiring of the card issue and the recharge.
namespace yl {

class App;
class TMAIN;

// 新增会员 (N30; its pop-up twin N64 runs it) and 会员充值/充次 (N15; pop-up twin N63).
void wireCards(App& app, TMAIN& main);

}  // namespace yl
