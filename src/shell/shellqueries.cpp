/*
 * Names the statements for the one-row setting tables 小票 and 短信设置 and for the salespeople list.
 * The query builders return a BoundQuery for the caller to run, and the save functions run their
 * update directly through exec. The updates carry no where clause, so they change every row of the
 * table, and on an empty table they change nothing.
 */
#include "shell/shellqueries.h"

#include <QSqlRecord>

namespace yl {

BoundQuery receiptHeader() {
  return {QStringLiteral("select * from \"小票\""), {}};
}

void saveReceiptHeader(const QSqlDatabase& db, const QString& shop, const QString& footer) {
  exec(db, QStringLiteral("update \"小票\" set \"店铺\"=?, \"票尾\"=?"), {shop, footer});
}

void saveShopName(const QSqlDatabase& db, const QString& shop) {
  exec(db, QStringLiteral("update \"小票\" set \"店铺\"=?"), {shop});
}

SmsAccount readSmsSettings(const QSqlDatabase& db) {
  SmsAccount a;
  const auto r = rows(db, QStringLiteral("select * from 短信设置"));
  if (r.empty()) return a;
  // Each text column is read by name from the first row and trimmed; the three switches go through
  // toBool instead.
  const auto text = [&](const char* column) {
    return r[0].value(QString::fromUtf8(column)).toString().trimmed();
  };
  a.account = text("用户帐户");
  a.password = text("用户密码");
  a.signature = text("签名");
  a.phone = text("服务电话");
  a.wechat = text("服务微信");
  a.consumption = r[0].value(QStringLiteral("消费发")).toBool();
  a.walkIn = r[0].value(QStringLiteral("散客消费发")).toBool();
  a.recharge = r[0].value(QStringLiteral("充值发")).toBool();
  return a;
}

void saveSmsSettings(const QSqlDatabase& db, const SmsAccount& a) {
  exec(db,
       QStringLiteral("update 短信设置 set 用户帐户 = ?, 用户密码 = ?, 签名 = ?, 消费发 = ?, 散客消费发 = ?, "
                      "充值发 = ?, 服务电话 = ?, 服务微信 = ?"),
       {a.account, a.password, a.signature, a.consumption, a.walkIn, a.recharge, a.phone, a.wechat});
}

void switchOffAutomaticSms(const QSqlDatabase& db) {
  exec(db, QStringLiteral("update 短信设置 set 消费发 = ?, 散客消费发 = ?, 充值发 = ?"),
       {false, false, false});
}

BoundQuery salespeople() {
  return {QStringLiteral("select 业务员 from 业务员 order by 业务员"), {}};
}

}  // namespace yl
