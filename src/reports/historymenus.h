#pragma once
// The main window's entries for the histories: N28 the business overview, N23 the
// consumption history, N24 the cancellation history, N22 the card charges, N29 the card
// uses, N27 the lost cards and N72 the active customers.
namespace yl {

class App;
class TMAIN;

void wireHistories(App& app, TMAIN& main);

}  // namespace yl
