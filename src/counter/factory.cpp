/*
 * Moves taken-in items to and from the factory and prints the transfer note. factoryItems lists
 * uncancelled items still in the shop by their 备注2 state. sendToFactory gives the chosen items one
 * batch code from freeBatchCode, a numbered note line each from transferNoteLine and the state
 * 已经转出, and transferNote then prints that batch. returnFromFactory sets 已经转回. Each update is
 * guarded on the item's current state and requires exactly one changed row, so a stale list cannot
 * move an item twice.
 */
#include "counter/factory.h"

#include "core/dates.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/filter.h"
#include "platform/report.h"
#include "shell/printslip.h"

namespace yl {

TransferSwitches readTransferSwitches(const Settings& s) {
  // Only the exact text 是 switches a part on; any other value leaves it off.
  auto on = [&s](const keys::SettingKey& k) { return s.read(k) == QStringLiteral("是"); };
  return {on(keys::TransferCard),  on(keys::TransferName), on(keys::TransferColour),
          on(keys::TransferBrand), on(keys::TransferFlaw), on(keys::TransferAccessory)};
}

BoundQuery factoryItems(bool sent, const QDate& from, const QDate& to) {
  BoundQuery q{QStringLiteral("select * from 收衣明细 where "), {}};
  // The date range applies only when both ends are valid; otherwise items of every date are
  // listed.
  if (from.isValid() && to.isValid()) {
    q.sql += QStringLiteral("(收衣日期 between ? and ?) and ");
    q.values << QueryFilter::periodDays(from, to);
  }
  // Only items not cancelled and not taken away; sent selects 已经转出, otherwise 未转出.
  q.sql += QStringLiteral("(撤单标志 = '否') and (备注2 = ?) and (取走 = 0) order by 收衣日期");
  q.values << (sent ? QStringLiteral("已经转出") : QStringLiteral("未转出"));
  return q;
}

QString transferNoteLine(int k, const TransferItem& item, const TransferSwitches& on) {
  QString line = QString::number(k) + QStringLiteral("：");
  // A part is left out when its value is blank after trimming, even if wanted; item, service and
  // quantity are always wanted.
  auto part = [&line](bool wanted, const QString& label, const QString& value) {
    if (wanted && !value.trimmed().isEmpty()) line += label + value + QStringLiteral("；");
  };
  part(true, QStringLiteral("物品："), item.item);
  part(true, QStringLiteral("服务："), item.service);
  part(on.card, QStringLiteral("会员卡号："), item.card);
  part(on.name, QStringLiteral("顾客姓名："), item.name);
  part(on.colour, QStringLiteral("颜色："), item.colour);
  part(on.brand, QStringLiteral("品牌："), item.brand);
  part(on.flaw, QStringLiteral("瑕疵："), item.flaw);
  part(on.accessory, QStringLiteral("附件："), item.accessory);
  part(true, QStringLiteral("数量："), item.quantity);
  // Example: k 2, item 衬衫, service 干洗, quantity 1 and every switch off give "2：物品：衬衫；服务：干洗；数量：1；".
  return line.trimmed();
}

QString freeBatchCode(App& app, const QDateTime& now) {
  QDateTime at = now;
  QString code = photoKey(at);
  // Steps the time forward one millisecond at a time until its photoKey is unused in 备注3, so a new
  // batch does not pick up an existing batch's code.
  while (exists(app.db(), QStringLiteral("select 1 from 收衣明细 where 备注3 = ? limit 1"), {code})) {
    at = at.addMSecs(1);
    code = photoKey(at);
  }
  return code;
}

QString sendToFactory(App& app, Transaction&, const std::vector<TransferItem>& items,
                      const TransferSwitches& on) {
  const QString batch = freeBatchCode(app, app.clock().now());
  // k numbers the lines from 1 in the order given; stored in 转出打印序号, it orders the printed note.
  int k = 0;
  for (const TransferItem& item : items) {
    ++k;
    const int changed =
        exec(app.db(),
             QStringLiteral("update 收衣明细 set 备注2 = '已经转出', 备注3 = ?, 转出打印 = ?, "
                            "转出打印序号 = ? where id = ? and 备注2 = '未转出' and 取走 = 0 "
                            "and 撤单标志 = '否'"),
             {batch, transferNoteLine(k, item, on), k, item.id});
    // An item already sent, cancelled or taken away fails the whole batch, including the items
    // updated before it.
    requireRows(changed, 1,
                QStringLiteral("编号为%1的物品已经不在店内（已付件、已撤单或已经转出），请重新查找后再操作！")
                    .arg(item.id));
  }
  return batch;
}

void returnFromFactory(App& app, Transaction&, const std::vector<int>& ids) {
  for (int id : ids) {
    // Only an item in state 已经转出 goes back; its note line is cleared, while its batch code in 备注3
    // is kept.
    const int changed = exec(
        app.db(),
        QStringLiteral(
            "update 收衣明细 set 备注2 = '已经转回', 转出打印 = null where id = ? and 备注2 = '已经转出'"),
        {id});
    requireRows(changed, 1,
                QStringLiteral("编号为%1的物品不是已经送工厂的物品，请重新查找后再操作！").arg(id));
  }
}

Report transferNote(App& app, const SlipTemplate& t, const QString& batch) {
  Report r = Report::roll(t.paperMm);
  // The 120 mm roll gets a 5 mm top margin, every other width 1 mm.
  r.setMargins(t.leftMarginMm(), t.paperMm == 120 ? 5 : 1, 5.5, 15).setTitle(QStringLiteral("物品转出单"));
  const QDateTime now = app.clock().now();
  const QString printed = isoDate(now.date()) + QLatin1Char(' ') + timeText(now.time());
  // Three layouts: 120 mm with a title and a two-column header, 58 mm with the date and 详细信息 on
  // separate lines, and any other width with the date after 物品信息.
  if (t.paperMm == 120) {
    Band& title = r.band(BandKind::Title, 8);
    title.line(0, 8, QStringLiteral("[店铺]物品送厂单")).size(12).bold().center();
    Band& head = r.band(BandKind::PageHeader, 11);
    head.text(0, 0, 40, 5, QStringLiteral("物品信息："));
    head.text(40, 0, r.contentWidth() - 40, 5, QStringLiteral("日期:") + printed).right();
    head.line(5, 2, QString()).framed(FrameBottom);
  } else {
    Band& title = r.band(BandKind::Title, 13);
    title.line(0, 6, QStringLiteral("[店铺]")).size(11).bold().center();
    title.line(6, 7, QStringLiteral("物品转出单")).size(11).bold().center();
    if (t.paperMm == 58) {
      Band& head = r.band(BandKind::PageHeader, 13);
      head.line(0, 5, QStringLiteral("日期:") + printed);
      head.line(5, 2, QString()).framed(FrameBottom);
      head.line(8, 5, QStringLiteral("详细信息："));
    } else {
      Band& head = r.band(BandKind::PageHeader, 8);
      head.line(0, 5, QStringLiteral("物品信息：") + printed);
      head.line(5, 2, QString()).framed(FrameBottom);
    }
  }
  // One growing detail band per item prints its stored note line; the summary below sums 数量.
  r.band(BandKind::Detail, 5).line(0, 5, QStringLiteral("[转出打印]")).growing();
  Band& sum = r.band(BandKind::Summary, 24);
  sum.line(0, 2, QString()).framed(FrameBottom);
  sum.line(3, 5, QStringLiteral("合计数量：[#sum:数量]"));
  sum.line(9, 5, QStringLiteral("签字："));
  sum.line(14, 10, QString());
  // The rows are the batch's items in line order, so the printed numbers run 1, 2, 3.
  r.setRows(rows(app.db(),
                 QStringLiteral("select 转出打印, 数量 from 收衣明细 where 备注3 = ? order by 转出打印序号"),
                 {batch}));
  return r;
}

}  // namespace yl
