#pragma once
// The one shape of a counter save ("保存" of the intake, the goods sale, the card issue, the
// recharge): the window's checks, one transaction for its rows, then — only once committed —
// what the screen and other windows are told, the SMS, the print question and the clearing for
// the next customer. Each window gives its own steps and texts; the order and what a failure
// stops are kept here.
//
//   CardPaymentPlan plan;
//   runSave(app_, this,
//           {.check = [&] { return checkSale(plan); },      // false: its box was shown, stop
//            .write = [&](Transaction& tx) { bookSale(tx, plan); },
//            .unsaved = [this](const DbError& e) { refuseUnsaved(e); },
//            .sms = [&] { textCustomer(plan); },
//            .printQuestion = QStringLiteral("…保存成功！打印小票吗？…"),
//            .print = [&] { printSlip(); },
//            .unprinted = QStringLiteral("…已经保存，但小票未能打印！"),
//            .clear = [this] { clearSale(); }});
#include <QString>
#include <functional>
#include <stdexcept>

class QWidget;

namespace yl {

class App;
class DbError;
class Transaction;

// A refusal found inside a save's transaction (the card paid elsewhere meanwhile, say): the
// save rolls back, shows `text` (title "提示", error icon) and the window keeps what was typed.
class SaveRefused : public std::runtime_error {
 public:
  explicit SaveRefused(const QString& t) : std::runtime_error(t.toStdString()), text(t) {}
  QString text;
};

struct SaveSteps {
  // Every question and read before the transaction; false when a check refused (its box is
  // already shown): nothing is written and no later step runs.
  std::function<bool()> check = {};
  // The rows, all in the caller's one transaction; it never commits. A SaveRefused or a
  // DbError rolls everything back.
  std::function<void(Transaction&)> write = {};
  // A database error in `check` or `write`: nothing was kept, the window says so. Any other
  // error they throw is rolled back too and left to the caller's own catch around runSave.
  std::function<void(const DbError&)> unsaved = {};

  // After the commit, in this order; none of them can undo the save.
  std::function<void()> notice = {};  // what the window shows of it, the windows to tell
  std::function<void()> sms = {};     // any failure is swallowed: no SMS
  QString printQuestion = {};         // Yes/No, titled "询问"; Yes runs `print`
  std::function<void()> print = {};
  // The start of the box when `print` cannot read its data (the error's text follows on a
  // line of its own); empty: such a failure is swallowed, as a failing printer is.
  QString unprinted = {};
  std::function<void()> clear = {};  // runs whatever the print question's answer
};

// Runs the steps; true when the save was committed.
bool runSave(App& app, QWidget* owner, const SaveSteps& steps);

}  // namespace yl
