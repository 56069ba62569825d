/*
 * Lets a test's steps hand over a strike that brings in the stale state. The strike runs the other
 * copy's SQL or takes the database lock, notes the database and clears the messages. Afterwards it
 * checks that nothing changed, that an error came first and that no information box was shown.
 */
#include "support/stalewrite.h"

#include <memory>

#include "core/sql.h"
#include "support/dbstate.h"
#include "support/otherprogramlock.h"

namespace yl::test {

void expectStaleWriteRefused(Shop& shop, Meanwhile meanwhile, const char* deleteSql, const char* refusal,
                             const std::function<void(const std::function<void()>& strike)>& operate) {
  std::unique_ptr<OtherProgramLock> lock;
  QStringList before;
  operate([&] {
    // Runs before the snapshot so the other copy's change counts as the starting state.
    if (meanwhile != Meanwhile::DatabaseHeld) execScript(shop.otherCopy(), QString::fromUtf8(deleteSql));
    before = databaseState(shop.db());
    shop.dialogs().clear();
    // Taken after the snapshot, so the lock is held only while the button is pressed.
    if (meanwhile == Meanwhile::DatabaseHeld) lock = std::make_unique<OtherProgramLock>(shop);
  });
  if (lock) lock->release();
  EXPECT_EQ(databaseState(shop.db()), before) << "nothing written";
  const auto m = shop.dialogs().messages();
  if (m.empty()) {
    ADD_FAILURE() << "no refusal shown";
    return;
  }
  EXPECT_EQ(m[0].icon, Icon::Error);
  // An empty refusal leaves the text to the database, so only the icon is checked.
  if (*refusal) {
    EXPECT_EQ(m[0].text, QString::fromUtf8(refusal));
  }
  for (const auto& call : m) EXPECT_NE(call.icon, Icon::Information) << call.text.toStdString();
}

}  // namespace yl::test
