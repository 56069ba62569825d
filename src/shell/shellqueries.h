#pragma once
// The one-row setting tables the shell's windows keep: the receipt header (小票: shop name
// and footer, printed on every slip) and the SMS gateway account with its switches (短信设置).
// Each statement is named here and run by the windows that show, save or print them.
#include <QSqlDatabase>
#include <QString>

#include "core/sql.h"

namespace yl {

// ---- the receipt header ---------------------------------------------------------------------

// Every column of the header row (店铺, 票尾); no row when the table is empty.
BoundQuery receiptHeader();
// The print settings save the shop name with the footer; the appearance settings the name.
void saveReceiptHeader(const QSqlDatabase& db, const QString& shop, const QString& footer);
void saveShopName(const QSqlDatabase& db, const QString& shop);

// ---- the SMS account ------------------------------------------------------------------------

// The gateway account and switches of 短信设置, trimmed.
struct SmsAccount {
  QString account;
  QString password;
  QString signature;
  QString phone;
  QString wechat;
  bool consumption = false;  // 消费发: after a member's card payment
  bool walkIn = false;       // 散客消费发: after a walk-in's paid order or sale
  bool recharge = false;     // 充值发: after a card charge
};

// The stored account; empty texts and every switch off when the table has no row.
SmsAccount readSmsSettings(const QSqlDatabase& db);
void saveSmsSettings(const QSqlDatabase& db, const SmsAccount& a);
// An account the gateway refuses: the automatic messages go off.
void switchOffAutomaticSms(const QSqlDatabase& db);

// ---- salespeople ----------------------------------------------------------------------------

// Every salesperson (业务员), sorted: the pick boxes of the intake, the card issue, the
// recharge and the performance report.
BoundQuery salespeople();

}  // namespace yl
