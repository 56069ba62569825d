/*
 * Reads an intake order into an IntakeReceipt and lays it out as a slip Report. findIntakeOrder
 * resolves a typed key to an order number. readIntakeReceipt gathers the lines, the remark lines,
 * the sums, the shop header and the member row. intakeReceiptReport picks the wide or narrow
 * layout and the count-card or priced form, then sets the values that the bracketed names in the
 * boxes refer to. intakeReceipt chains the read and the layout and throws DbError when the order
 * has no lines.
 */
#include "counter/intakereceipt.h"

#include <QVariant>
#include <utility>

#include "core/numbers.h"
#include "core/sql.h"
#include "members/cardrules.h"
#include "platform/report.h"
#include "shell/printslip.h"

namespace yl {

namespace {

const QString kCountCard = QStringLiteral("计次会员");

// The texts of one sum over the lines: "0" when the order has nothing to add up.
QString sumText(const QVariant& v) {
  return v.isNull() ? QStringLiteral("0") : numText(v.toDouble());
}

}  // namespace

std::optional<long long> findIntakeOrder(const QSqlDatabase& db, const QString& key) {
  const QString k = key.trimmed();
  // A blank or all-space key finds nothing.
  if (k.isEmpty()) return std::nullopt;
  // A serial names exactly one order; only a key that is no serial is taken as a number, so a
  // key never prints the lines of two orders at once.
  const QVariant bySerial =
      value(db, QStringLiteral("select 收衣单号 from 收衣明细 where 流水号 = ? order by id limit 1"), {k});
  // A serial whose line has a NULL 收衣单号 falls through to the number test.
  if (bySerial.isValid() && !bySerial.isNull()) return bySerial.toLongLong();
  // E.g. for the key "1024", no line has serial 1024, so it is read as order number 1024 and
  // accepted only if some line carries it.
  const auto number = parseInteger(k);
  if (!number) return std::nullopt;
  if (!exists(db, QStringLiteral("select 1 from 收衣明细 where 收衣单号 = ?"), {*number}))
    return std::nullopt;
  return number;
}

std::optional<IntakeReceipt> readIntakeReceipt(const QSqlDatabase& db, long long number,
                                               const QString& remarkFilter) {
  IntakeReceipt r;
  r.number = number;
  r.lines =
      rows(db, QStringLiteral("select * from 收衣明细 where 收衣单号 = ? order by 打印序号, id"), {number});
  if (r.lines.empty()) return std::nullopt;
  // An empty filter is bound as an empty text: a null one would match no line at all.
  r.remarks = rows(
      db, QStringLiteral("select * from 收衣明细 where 收衣单号 = ? and 打印 <> ? order by 打印序号, id"),
      {number, remarkFilter.isNull() ? QStringLiteral("") : remarkFilter});
  // An aggregate without group by always yields exactly one row, so sums.front() exists; a sum
  // over no non-NULL values comes back NULL.
  const auto sums =
      rows(db,
           QStringLiteral("select sum(总折前价格), sum(总价格), sum(总次数), sum(优惠) from 收衣明细 "
                          "where 收衣单号 = ?"),
           {number});
  r.totalBefore = sumText(sums.front().value(0));
  r.totalAfter = sumText(sums.front().value(1));
  r.totalUses = sumText(sums.front().value(2));
  r.points = sumText(sums.front().value(3));
  // The shop name and footer come from the first row of 小票; with no row they are not set.
  const auto header = rows(db, QStringLiteral("select 店铺, 票尾 from 小票"));
  if (!header.empty()) {
    r.shop = header.front().value(0).toString();
    r.footer = header.front().value(1).toString();
  }
  const QSqlRecord& first = r.lines.front();
  // The member row is looked up only from the first line's card number; a card with no member row
  // leaves member unset.
  const QString card = first.value(QStringLiteral("会员卡号")).toString();
  if (!card.isEmpty()) {
    const auto m = rows(db, memberByCard(card));
    if (!m.empty()) r.member = m.front();
  }
  // The count-card form follows the first line's 会员类型 after trimming, so " 计次会员 " counts.
  r.countCard = first.value(QStringLiteral("会员类型")).toString().trimmed() == kCountCard;
  return r;
}

namespace {

constexpr double kLine = 5;  // one line of 9 pt text, in mm

using Pair = std::pair<QString, QString>;  // the left and right item of a row on wide paper

// One line of the slip across the paper; it grows when its text needs more lines.
TextBox& textLine(Report& r, BandKind kind, const QString& text, double height = kLine) {
  // Each call adds a new band of its own.
  return r.band(kind, height).line(0, height, text).growing();
}

void rule(Report& r, BandKind kind) {
  // A 2 mm band whose empty line draws only its bottom frame, giving a horizontal rule.
  r.band(kind, 2).line(0, 1.5, QString()).framed(FrameBottom);
}

// Two items side by side, each in half the paper.
void pairLine(Report& r, BandKind kind, const Pair& p, double height = kLine) {
  Band& b = r.band(kind, height);
  // An empty side adds no box; e.g. on a 110 mm content width each half is 55 mm.
  const double half = r.contentWidth() / 2;
  if (!p.first.isEmpty()) b.text(0, 0, half, height, p.first).growing();
  if (!p.second.isEmpty()) b.text(half, 0, half, height, p.second).growing();
}

struct Column {
  QString heading;
  QString field;  // "[服装类型]", …
  double share;   // of the width between the margins
  bool right = false;
  bool grows = false;
};

// The column headings and the line band (one per line of the order).
void lineTable(Report& r, const std::vector<Column>& cols) {
  const double w = r.contentWidth();
  Band& heads = r.band(BandKind::PageHeader, kLine);
  Band& line = r.band(BandKind::Detail, kLine);
  double x = 0;
  for (size_t i = 0; i < cols.size(); ++i) {
    const Column& c = cols[i];
    // The last column takes the width that is left. E.g. shares 0.1, 0.56 and 0.17 on 70 mm give
    // 7, 39.2 and 11.9, and the last column gets 70 − 58.1 = 11.9.
    const double cw = i + 1 == cols.size() ? w - x : w * c.share;
    // Text after a figure keeps off it.
    const double pad = i > 0 && cols[i - 1].right && !c.right ? 2 : 0;
    TextBox& head = heads.text(x + pad, 0, cw - pad, kLine, c.heading).singleLine().asWritten();
    TextBox& cell = line.text(x + pad, 0, cw - pad, kLine, c.field);
    if (c.grows)
      cell.growing();  // a long item name or remark wraps and the line grows
    else
      cell.singleLine();
    cell.align = (cell.align & ~Qt::AlignVertical_Mask) | Qt::AlignTop;  // level with a wrapped name
    if (c.right) {
      head.right();
      cell.right();
    }
    x += cw;
  }
}

// The fields of the order and of the card that the slip prints, under the names its boxes use.
void setValues(Report& r, const IntakeReceipt& d, const QString& wideTitle) {
  // Order-level fields are read from the first line alone.
  const QSqlRecord& first = d.lines.front();
  for (const char* f : {"收衣单号", "流水号", "收衣日期", "会员卡号", "顾客姓名", "联系电话", "会员类型",
                        "预计取衣时间", "付款情况", "收衣经手人"}) {
    const QString name = QString::fromUtf8(f);
    r.setValue(name, reportText(first.value(name)));
  }
  // A walk-in has no card: its balance and points print nothing.
  for (const char* f : {"卡内金额", "积分"}) {
    const QString name = QString::fromUtf8(f);
    r.setValue(name, d.member ? reportText(d.member->value(name)) : QString());
  }
  r.setValue(QStringLiteral("合计总价格"), d.totalBefore);
  r.setValue(QStringLiteral("合计折后价"), d.totalAfter);
  r.setValue(QStringLiteral("合计消费次数"), d.totalUses);
  r.setValue(QStringLiteral("本单积分"), d.points);
  r.setValue(QStringLiteral("店铺"), d.shop);
  r.setValue(QStringLiteral("票尾"), d.footer);
  // 标题 is set for both layouts, but only the wide one prints [标题].
  r.setValue(QStringLiteral("标题"), wideTitle);
}

// Each record becomes a map keyed by field name, so a cell's bracketed name such as [服装类型] refers
// to a column of 收衣明细.
std::vector<QVariantMap> asRows(const std::vector<QSqlRecord>& records) {
  std::vector<QVariantMap> out;
  out.reserve(records.size());
  for (const QSqlRecord& rec : records) {
    QVariantMap m;
    for (int i = 0; i < rec.count(); ++i) m.insert(rec.fieldName(i), rec.value(i));
    out.push_back(std::move(m));
  }
  return out;
}

// The foot of every slip: the shop's footer and room to tear the slip off.
void tail(Report& r) {
  rule(r, BandKind::Summary);
  textLine(r, BandKind::Summary, QStringLiteral("[票尾]"));
  r.band(BandKind::Summary, 10);
}

void narrowSlip(Report& r, const SlipTemplate& t, const IntakeReceipt& d, bool count) {
  Band& title = r.band(BandKind::Title, 7);
  // Narrow slips print a fixed greeting above the shop name; the wide slip prints [标题] instead.
  title.line(0, 7, QStringLiteral("欢迎光临")).size(11).bold().center().asWritten();
  textLine(r, BandKind::Title, QStringLiteral("[店铺]"), 6).center();

  for (const QString& text :
       {QStringLiteral("单号：[收衣单号]"), QStringLiteral("流水号：[流水号]"),
        QStringLiteral("日期：[收衣日期]"), QStringLiteral("卡号：[会员卡号]"),
        QStringLiteral("姓名：[顾客姓名]"), QStringLiteral("电话：[联系电话]"),
        QStringLiteral("会员类型：[会员类型]"), QStringLiteral("预计取件：[预计取衣时间]")})
    textLine(r, BandKind::PageHeader, text);
  rule(r, BandKind::PageHeader);

  // The line-number column has an empty heading in both narrow forms.
  const QString no = QStringLiteral("[#row]");
  if (count) {
    // Count-card form: item, quantity and uses, with shares that add up to 1.0.
    lineTable(r, {{QString(), no, 0.1},
                  {QStringLiteral("服务项目"), QStringLiteral("[服装类型]"), 0.56, false, true},
                  {QStringLiteral("数量"), QStringLiteral("[数量]"), 0.17, true},
                  {QStringLiteral("次数"), QStringLiteral("[总次数]"), 0.17, true}});
  } else {
    // The captions depend on the paper: on 76 mm the item column is 物品名称, on 80 mm the price
    // headings are spelled out, and on other widths they are shortened.
    const bool wide80 = t.paperMm == 80;
    lineTable(r, {{QString(), no, 0.09},
                  {t.paperMm == 76 ? QStringLiteral("物品名称") : QStringLiteral("服务项目"),
                   QStringLiteral("[服装类型]"), 0.37, false, true},
                  {QStringLiteral("数量"), QStringLiteral("[数量]"), 0.14, true},
                  {wide80 ? QStringLiteral("折前价") : QStringLiteral("折前"), QStringLiteral("[总折前价格]"),
                   0.2, true},
                  {wide80 ? QStringLiteral("折后价") : QStringLiteral("折后"), QStringLiteral("[总价格]"),
                   0.2, true}});
  }
  // The main rows are every line of the order, whether it has a remark or not.
  r.setRows(asRows(d.lines));

  // The remark lines, each as "line number：remark。", under their heading.
  if (!d.remarks.empty()) {
    ListSection remarks = r.list();
    remarks.band(BandKind::ListHeader, kLine).line(0, kLine, QStringLiteral("备注：")).asWritten();
    remarks.band(BandKind::Detail, kLine).line(0, kLine, QStringLiteral("[打印]")).growing();
    remarks.setRows(RowSource::of(asRows(d.remarks)));
  }

  rule(r, BandKind::Summary);
  QStringList items = {QStringLiteral("[付款情况]"), QStringLiteral("经手人：[收衣经手人]")};
  // A count card shows uses in place of prices and prints [卡内金额] under the remaining-uses caption.
  if (count)
    items << QStringLiteral("合计消费次数：[合计消费次数]") << QStringLiteral("卡内剩余次数：[卡内金额]");
  else
    items << QStringLiteral("合计总价格：[合计总价格]") << QStringLiteral("合计折后价：[合计折后价]")
          << QStringLiteral("卡内余额：[卡内金额]");
  items << QStringLiteral("本单增加积分：[本单积分]") << QStringLiteral("卡内积分：[积分]");
  for (const QString& text : items) textLine(r, BandKind::Summary, text);
  // A 10 mm band leaves room for the signature.
  textLine(r, BandKind::Summary, QStringLiteral("顾客签字："), 10).asWritten();
  tail(r);
}

void wideSlip(Report& r, const IntakeReceipt& d, bool count) {
  textLine(r, BandKind::Title, QStringLiteral("[标题]"), 8).size(12).bold().center();

  // Pairing the fields puts the eight header fields of the narrow slip on four rows.
  for (const Pair& p :
       std::vector<Pair>{{QStringLiteral("单号：[收衣单号]"), QStringLiteral("流水号：[流水号]")},
                         {QStringLiteral("日期：[收衣日期]"), QStringLiteral("预计取件：[预计取衣时间]")},
                         {QStringLiteral("卡号：[会员卡号]"), QStringLiteral("姓名：[顾客姓名]")},
                         {QStringLiteral("电话：[联系电话]"), QStringLiteral("会员类型：[会员类型]")}})
    pairLine(r, BandKind::PageHeader, p);
  rule(r, BandKind::PageHeader);

  const QString no = QStringLiteral("[#row]");
  // The wide layout prints each line's 备注 as a column and adds no remark list, so the remark
  // filter has no effect on it.
  if (count)
    lineTable(r, {{QString(), no, 0.08},
                  {QStringLiteral("服务项目"), QStringLiteral("[服装类型]"), 0.34, false, true},
                  {QStringLiteral("数量"), QStringLiteral("[数量]"), 0.12, true},
                  {QStringLiteral("次数"), QStringLiteral("[总次数]"), 0.12, true},
                  {QStringLiteral("备注"), QStringLiteral("[备注]"), 0.34, false, true}});
  else
    lineTable(r, {{QStringLiteral("序号"), no, 0.08},
                  {QStringLiteral("服务项目"), QStringLiteral("[服装类型]"), 0.28, false, true},
                  {QStringLiteral("数量"), QStringLiteral("[数量]"), 0.1, true},
                  {QStringLiteral("折前价"), QStringLiteral("[总折前价格]"), 0.14, true},
                  {QStringLiteral("折后价"), QStringLiteral("[总价格]"), 0.14, true},
                  {QStringLiteral("备注"), QStringLiteral("[备注]"), 0.26, false, true}});
  r.setRows(asRows(d.lines));

  rule(r, BandKind::Summary);
  std::vector<Pair> rows;
  if (count)
    rows = {{QStringLiteral("[付款情况]"), QStringLiteral("卡内剩余次数：[卡内金额]")},
            {QStringLiteral("经手人：[收衣经手人]"), QStringLiteral("本单增加积分：[本单积分]")},
            {QStringLiteral("合计消费次数：[合计消费次数]"), QStringLiteral("卡内积分：[积分]")}};
  else
    rows = {{QStringLiteral("[付款情况]"), QStringLiteral("卡内余额：[卡内金额]")},
            {QStringLiteral("经手人：[收衣经手人]"), QStringLiteral("本单增加积分：[本单积分]")},
            {QStringLiteral("合计总价格：[合计总价格]"), QStringLiteral("卡内积分：[积分]")},
            {QStringLiteral("合计折后价：[合计折后价]"), QString()}};
  for (const Pair& p : rows) pairLine(r, BandKind::Summary, p);
  textLine(r, BandKind::Summary, QStringLiteral("顾客签字："), 10).asWritten();
  tail(r);
}

}  // namespace

Report intakeReceiptReport(const SlipTemplate& t, const IntakeReceipt& receipt,
                           const IntakeReceiptOptions& options) {
  // ByOrder follows the order's own 会员类型; otherwise the family decides, and only CountCard selects
  // the count form.
  const bool count = options.family == ReceiptFamily::ByOrder ? receipt.countCard
                                                              : options.family == ReceiptFamily::CountCard;
  // Only 120 mm paper gets the wide layout; every other width, 58, 76 and 80 mm among them, is
  // narrow.
  const bool wide = t.paperMm == 120;
  // The name 收衣单 is used only for a priced slip on 58 mm paper; every other case is 营业单.
  Report r = slipReport(t, !count && t.paperMm == 58 ? QStringLiteral("收衣单") : QStringLiteral("营业单"));
  r.setMargins(t.leftMarginMm(), wide ? 5 : 1, 5.5, 15);
  if (wide)
    wideSlip(r, receipt, count);
  else
    narrowSlip(r, t, receipt, count);
  // Values are set after the layout is built. Without a wideTitle option, the title is 欢迎光临
  // followed by the shop name read from 小票.
  setValues(r, receipt, options.wideTitle.value_or(QStringLiteral("欢迎光临") + receipt.shop));
  return r;
}

Report intakeReceipt(const QSqlDatabase& db, const SlipTemplate& t, long long number,
                     const IntakeReceiptOptions& options) {
  const auto receipt = readIntakeReceipt(db, number, options.remarkFilter);
  // A key that resolved to no lines raises the same not-found message whether it was a number or a
  // serial.
  if (!receipt) throw DbError(QStringLiteral("对不起,该单号(或流水号)不存在！"));
  return intakeReceiptReport(t, *receipt, options);
}

}  // namespace yl
