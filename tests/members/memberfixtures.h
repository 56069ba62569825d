#pragma once
// Members and lost cards for the member tests, written by the seed builders as the card issue
// and the card loss write them.
#include <QString>

#include "core/sql.h"
#include "support/seed.h"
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

// The member row alone (no issue journals), so a test's journals hold only its own rows.
inline void addMember(Shop& shop, const MemberRow& m) {
  seed::Seed(shop.db()).member({.card = m.card,
                                .name = m.name,
                                .phone = m.phone,
                                .points = m.points,
                                .discount = m.discount,
                                .goodsDiscount = m.goodsDiscount,
                                .type = m.type,
                                .password = m.password,
                                .address = QStringLiteral("花园路") + m.card,
                                .journals = false});
}

// The card is reported lost and its member moves to `card` + "-new".
inline void addLostCard(Shop& shop, const QString& card) {
  seed::Seed(shop.db()).replaceCard({.oldCard = card, .newCard = card + QStringLiteral("-new")});
}

inline QVariant memberField(Shop& shop, const QString& card, const QString& field) {
  return value(shop.db(), QStringLiteral("select \"%1\" from \"会员信息\" where \"会员卡号\" = ?").arg(field),
               {card});
}

inline int countRows(Shop& shop, const QString& table) {
  return value(shop.db(), QStringLiteral("select count(*) from \"%1\"").arg(table)).toInt();
}

}  // namespace yl::test
