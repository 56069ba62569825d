#pragma once
// The main window's entries for the staff files: N87 technicians and assistants, N34
// salespersons.
namespace yl {

class App;
class TMAIN;

void wireStaff(App& app, TMAIN& main);

}  // namespace yl
