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
#include "support/shop.h"

namespace yl::test::cards {

inline void addType(Shop& shop, const QString& type, double discount, double goods = 10) {
  exec(shop.db(), QStringLiteral("insert into 会员类型 (会员类型, 折扣, 商品折扣) values (?, ?, ?)"),
       {type, discount, goods});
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

inline void addMember(Shop& shop, const Member& m) {
  exec(shop.db(),
       QStringLiteral(
           "insert into 会员信息 (会员卡号, 会员姓名, 联系电话, 会员类型, 卡内金额, 积分, 折扣, 商品折扣, "
           "起用日期, 密码) values (?, ?, ?, ?, ?, ?, ?, 10, '2026-01-05', '')"),
       {m.card, m.name, m.phone, m.type, m.balance, m.points, m.discount});
}

inline void loseCard(Shop& shop, const QString& oldCard, const QString& newCard = QString()) {
  exec(shop.db(),
       QStringLiteral("insert into 挂失记录 (旧卡号, 新卡号, 会员姓名, 原有金额, 日期, 时间, 经手人) "
                      "values (?, ?, '', 0, '2026-12-01', '09:00:00', '0001')"),
       {oldCard, newCard});
}

inline void addSalesperson(Shop& shop, const QString& name) {
  exec(shop.db(), QStringLiteral("insert into 业务员 (业务员) values (?)"), {name});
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
