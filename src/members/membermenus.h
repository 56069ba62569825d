#pragma once
// The main window's entries for member types, card passwords, payment rules and points.
class QWidget;

namespace yl {

class App;
class TMAIN;

// N36 member types, N32/N31 card passwords, N68 payment rules (the pop-up N70 runs it),
// N76 points settings, N79/N80 gifts, N81 redemption, N86 zeroing, N83 points history.
// The main window applies each item's permission and administrator gate first.
void wireMembers(App& app, TMAIN& main);

// 全部会员积分清零: administrator only, three questions, then every member's points are 0.
// The points journal keeps its rows.
void zeroAllPointsFromMenu(App& app, QWidget* owner);

}  // namespace yl
