#pragma once
// Members and lost cards written with plain bound inserts, for the member tests.
#include <QString>

#include "core/sql.h"
#include "support/shop.h"

namespace yl::test {

struct MemberRow {
  QString card;
  QString name = QStringLiteral("张三");
  QString type = QStringLiteral("金卡");
  double discount = 9;
  double goodsDiscount = 9;
  QString password = QString();
  double points = 0;
  QString phone = QStringLiteral("13900000000");
};

inline void addMember(Shop& shop, const MemberRow& m) {
  exec(shop.db(),
       QStringLiteral(
           "insert into \"会员信息\" (\"会员卡号\", \"会员姓名\", \"会员类型\", \"折扣\", \"商品折扣\", "
           "\"密码\", \"积分\", \"联系电话\", \"地址\") values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
       {m.card, m.name, m.type, m.discount, m.goodsDiscount, m.password, m.points, m.phone,
        QStringLiteral("花园路") + m.card});
}

inline void addLostCard(Shop& shop, const QString& card) {
  exec(shop.db(), QStringLiteral("insert into \"挂失记录\" (\"旧卡号\", \"新卡号\") values (?, ?)"),
       {card, card + QStringLiteral("-new")});
}

inline QVariant memberField(Shop& shop, const QString& card, const QString& field) {
  return value(shop.db(), QStringLiteral("select \"%1\" from \"会员信息\" where \"会员卡号\" = ?").arg(field),
               {card});
}

inline int countRows(Shop& shop, const QString& table) {
  return value(shop.db(), QStringLiteral("select count(*) from \"%1\"").arg(table)).toInt();
}

}  // namespace yl::test
