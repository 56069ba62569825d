#include "platform/savesteps.h"

#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"

namespace yl {

bool runSave(App& app, QWidget* owner, const SaveSteps& steps) {
  Dialogs& d = app.dialogs();
  // Only what runs before the commit can leave the save unmade; an error after it (a list
  // that cannot reload) is no unsaved save and reaches the last-resort box.
  try {
    if (steps.check && !steps.check()) return false;
    Transaction tx(app.db());
    if (steps.write) steps.write(tx);
    tx.commit();
  } catch (const SaveRefused& r) {
    // Said as the checks before the transaction say theirs.
    d.message(owner, r.text, QStringLiteral("提示"), Icon::Error);
    return false;
  } catch (const DbError& e) {
    if (steps.unsaved) steps.unsaved(e);
    return false;
  }

  if (steps.notice) steps.notice();
  if (steps.sms) {
    try {
      steps.sms();
    } catch (const std::exception&) {
    }
  }
  if (steps.print && d.yesNo(owner, steps.printQuestion, QStringLiteral("询问"), Icon::Question)) {
    try {
      steps.print();
    } catch (const DbError& e) {
      if (!steps.unprinted.isEmpty()) showError(d, owner, steps.unprinted + QLatin1Char('\n') + e.text());
    }
  }
  if (steps.clear) steps.clear();
  return true;
}

}  // namespace yl
