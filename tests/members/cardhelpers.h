#pragma once
// Shared pieces of the card issue and recharge tests: members and types written as the
// windows write them, the SMS gateway switched on, and the rows a save leaves.
#include <QApplication>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include "core/sql.h"
#include "shell/fakegateway.h"
#include "shell/info.h"
#include "support/seed.h"
#include "support/shop.h"

namespace yl::test::cards {

inline void addType(Shop& shop, const QString& type, double discount, double goods = 10) {
  seed::Seed(shop.db()).memberType({type, discount, goods});
}

struct Member {
  QString card;
  QString name;
  QString phone;
  QString type = QStringLiteral("金卡");
  double balance = 0;
  double points = 0;
  double discount = 10;
};

// A member as the import writes one: the row alone, no journals, so a test sees only the
// rows its own window writes.
inline void addMember(Shop& shop, const Member& m) {
  seed::Seed(shop.db()).member({.card = m.card,
                                .name = m.name,
                                .phone = m.phone,
                                .balance = m.balance,
                                .points = m.points,
                                .discount = m.discount,
                                .type = m.type,
                                .journals = false,
                                .date = QDate(2026, 1, 5)});
}

// A card number blocked in 挂失记录 (whether or not a member still holds it).
inline void loseCard(Shop& shop, const QString& oldCard, const QString& newCard = QString()) {
  exec(shop.db(),
       QStringLiteral("insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 原有金额, 日期, 时间, 经手人) "
                      "values (?, ?, '', 0, '2026-12-01', '09:00:00', '0001')"),
       {oldCard, newCard});
}

inline void addSalesperson(Shop& shop, const QString& name) {
  seed::Seed(shop.db()).salesperson(name);
}

// Every row of a select as lists of values, for comparing whole rows at once.
inline std::vector<QVariantList> table(Shop& shop, const QString& sql, const QVariantList& values = {}) {
  std::vector<QVariantList> out;
  for (const QSqlRecord& r : rows(shop.db(), sql, values)) {
    QVariantList row;
    for (int i = 0; i < r.count(); ++i) row << r.value(i);
    out.push_back(row);
  }
  return out;
}

inline int count(Shop& shop, const char* tableName) {
  return value(shop.db(), QStringLiteral("select count(*) from \"%1\"").arg(QString::fromUtf8(tableName)))
      .toInt();
}

// Points the SMS sender at `gateway` and switches the recharge message on.
inline void textOnRecharge(Shop& shop, FakeGateway& gateway, const QString& servicePhone = QString()) {
  shop.setting(QString::fromUtf8(kGatewayAddressKey), gateway.address());
  shop.setting(QString::fromUtf8(kGatewayNamespaceKey), FakeGateway::kNamespace);
  shop.setting(QString::fromUtf8(kGatewayTimeoutKey), QStringLiteral("2"));
  gateway.answerOut(QStringLiteral("0"));
  exec(shop.db(),
       QStringLiteral("update 短信设置 set 用户帐户 = 'shop', 用户密码 = 'pw', 签名 = '快乐美发店', "
                      "服务电话 = ?, 充值发 = 1"),
       {servicePhone});
}

}  // namespace yl::test::cards
