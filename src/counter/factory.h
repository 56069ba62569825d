#pragma once
// Sending taken-in items to the outside workshop and taking them back. An item's factory state
// lives in 收衣明细.备注2: "未转出" (in the shop) → "已经转出" (sent) → "已经转回" (back). A sent
// item carries its batch code (备注3), its line on the transfer note (转出打印) and its place
// on that note (转出打印序号); the hand-out lists only items in the shop or back.
//
//   Transaction tx(app.db());
//   const QString batch = sendToFactory(app, tx, items, readTransferSwitches(app.settings()));
//   tx.commit();
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/sql.h"

namespace yl {

class App;
class Settings;
class Transaction;
class Report;
struct SlipTemplate;

// Which details the transfer note carries besides item, service and quantity (转… settings).
struct TransferSwitches {
  bool card = true;
  bool name = true;
  bool colour = true;
  bool brand = true;
  bool flaw = true;
  bool accessory = true;
};
TransferSwitches readTransferSwitches(const Settings& s);

// One item as listed, with what its note line is made of.
struct TransferItem {
  int id = 0;
  QString item;       // 服装类型
  QString service;    // 服务项目
  QString card;       // 会员卡号
  QString name;       // 顾客姓名
  QString colour;     // 服装颜色
  QString brand;      // 品牌
  QString flaw;       // 备注
  QString accessory;  // 附件
  QString quantity;   // 数量 as shown
};

// The factory window's list: the uncancelled items not handed out that are in the shop
// (`sent` false: 备注2 "未转出") or at the workshop (`sent`: "已经转出"), oldest intake first;
// only those taken in between `from` and `to` when both dates are valid.
BoundQuery factoryItems(bool sent, const QDate& from = QDate(), const QDate& to = QDate());

// "k：物品：…；服务：…；…数量：…；": a part whose value is blank is left out.
QString transferNoteLine(int k, const TransferItem& item, const TransferSwitches& on);

// The batch code of a send at `now` ("yymdhmszzz"); when an earlier batch already has that code
// the moment is moved on a millisecond at a time until the code is free, so one note never
// gathers the items of two sends.
QString freeBatchCode(App& app, const QDateTime& now);

// Marks the items sent under a fresh batch code with their numbered note lines, inside the
// caller's transaction; returns the code. An item no longer in the shop (handed out, cancelled
// or already sent) is refused with DbError and nothing of the batch stays.
QString sendToFactory(App& app, Transaction& tx, const std::vector<TransferItem>& items,
                      const TransferSwitches& on);
// Marks the items back from the workshop; their batch code and place stay, the note line goes.
void returnFromFactory(App& app, Transaction& tx, const std::vector<int>& ids);

// The transfer note "物品转出单" of a batch on the template's paper.
Report transferNote(App& app, const SlipTemplate& t, const QString& batch);

}  // namespace yl
