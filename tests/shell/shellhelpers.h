#pragma once
// Arranging operators and logging in, for the shell's tests.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>
#include <initializer_list>

#include "core/sql.h"
#include "shell/login.h"
#include "shell/mainfrm.h"
#include "shell/passwords.h"
#include "support/drivers.h"
#include "support/shop.h"

namespace yl::test {

// Adds an operator with the given flags set (all others false); `password` is hashed.
inline void addOperator(const QSqlDatabase& db, const QString& code, const QString& name,
                        const QString& password, std::initializer_list<int> flags = {}) {
  exec(db, QStringLiteral("insert into \"操作员\" (\"操作员\", \"姓名\", \"密码\") values (?, ?, ?)"),
       {code, name, hashPassword(password)});
  for (int f : flags)
    exec(db, QStringLiteral("update \"操作员\" set \"%1\" = 1 where \"操作员\" = ?").arg(f), {code});
}
inline void addOperator(Shop& shop, const QString& code, const QString& name, const QString& password,
                        std::initializer_list<int> flags = {}) {
  addOperator(shop.db(), code, name, password, flags);
}

// Picks `code` from the login's list as an operator does and types the password.
inline void pickOperator(Tloginform& login, const QString& code) {
  auto* combo = find<QComboBox>(&login, QStringLiteral("cbusername"));
  const int i = combo->findText(code);
  ASSERT_GE(i, 0) << code.toStdString();
  combo->setCurrentIndex(i);
  emit combo->activated(i);
}

// Registers a login handler that picks `code`, types `password` and presses 登陆.
inline void scriptLogin(Shop& shop, const QString& code, const QString& password) {
  shop.dialogs().onExec<Tloginform>([code, password](Tloginform& login) {
    pickOperator(login, code);
    setText(findControl(&login, QStringLiteral("edtpassword")), password);
    clickNamed(&login, QStringLiteral("button1"));
  });
}

// A main-menu item and the modal window it opens behind its permission flag.
struct GatedItem {
  const char* item;
  int flag;
  const char* window;  // the window's class name, "yl::Tyiji"
};

// For each item: an operator holding only its flag finds it enabled and opens exactly its window;
// an operator without the flag finds it disabled and opens nothing.
inline void expectEachItemOpensOnlyWithItsFlag(std::initializer_list<GatedItem> items) {
  for (const GatedItem& c : items) {
    for (bool allowed : {true, false}) {
      SCOPED_TRACE(std::string(c.item) + (allowed ? " allowed" : " refused"));
      Shop shop{QString()};
      TMAIN main(shop.app());
      main.setLoginOnFirstShow(false);
      addOperator(shop, QStringLiteral("0002"), QStringLiteral("小王"), QStringLiteral("1"), {});
      if (allowed)
        exec(shop.db(),
             QStringLiteral("update \"操作员\" set \"%1\" = 1 where \"操作员\" = '0002'").arg(c.flag));
      scriptLogin(shop, QStringLiteral("0002"), QStringLiteral("1"));
      main.Timer1Timer();
      QAction* item = main.action(QString::fromLatin1(c.item));
      EXPECT_EQ(item->isEnabled(), allowed);
      item->trigger();
      QStringList opened;
      for (const auto& call : shop.dialogs().calls())
        if (call.kind == "exec" && call.text != "yl::Tloginform") opened << call.text;
      EXPECT_EQ(opened, allowed ? QStringList({QString::fromLatin1(c.window)}) : QStringList());
    }
  }
}

}  // namespace yl::test
