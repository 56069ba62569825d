#pragma once
// Arranging operators and logging in, for the shell's tests.
#include <QComboBox>
#include <QPushButton>
#include <QSqlRecord>
#include <initializer_list>

#include "core/sql.h"
#include "shell/login.h"
#include "shell/passwords.h"
#include "support/drivers.h"
#include "support/shop.h"

namespace yl::test {

// Adds an operator with the given flags set (all others false); `password` is hashed.
inline void addOperator(Shop& shop, const QString& code, const QString& name, const QString& password,
                        std::initializer_list<int> flags = {}) {
  exec(shop.db(), QStringLiteral("insert into \"操作员\" (\"操作员\", \"姓名\", \"密码\") values (?, ?, ?)"),
       {code, name, hashPassword(password)});
  for (int f : flags)
    exec(shop.db(), QStringLiteral("update \"操作员\" set \"%1\" = 1 where \"操作员\" = ?").arg(f), {code});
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

}  // namespace yl::test
