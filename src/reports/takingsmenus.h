#pragma once
// The main window's entries for the takings report and the daily income and expense.
namespace yl {

class App;
class TMAIN;

// N20 (and its tool button) opens the takings report, N45 the daily entry form, N53 the
// daily income and expense report.
void wireTakings(App& app, TMAIN& main);

}  // namespace yl
