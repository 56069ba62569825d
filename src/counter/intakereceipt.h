#pragma once
// The receipt of an intake order (营业单 / 收衣单): the order's lines, the remark lines, the
// totals, the member's card as it stands now, and the shop's header and footer, laid out for
// the receipt paper the shop prints on. Plain functions over the database, so the intake window
// (after a save and as its reprint) and the hand-out window's reprint print the same slip:
//
//   PrintSlip(app, [&](const SlipTemplate& t) { return intakeReceipt(app.db(), t, number); },
//             {.has80mm = true});
//
// There are two families of the slip: the money one (prices and totals in yuan, the card's
// balance) and the count-card one (uses per line, the uses taken and those left on the card).
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

namespace yl {

class Report;
struct SlipTemplate;

enum class ReceiptFamily {
  ByOrder,    // count card when the first line's 会员类型 is 计次会员, money otherwise
  Money,      // prices, totals and the card's balance
  CountCard,  // uses per line, the uses of the order and those left on the card
};

struct IntakeReceiptOptions {
  ReceiptFamily family = ReceiptFamily::ByOrder;
  // The one-line heading of the 120 mm slip; default "欢迎光临" followed by the shop's name.
  std::optional<QString> wideTitle{};
  // Lines whose remark line (打印) equals this are left out of the remarks; empty keeps every
  // line that has one.
  QString remarkFilter{};
};

// Everything one order's receipt shows, read from the database.
struct IntakeReceipt {
  long long number = 0;
  std::vector<QSqlRecord> lines;     // every line of the order (cancelled ones too), by 打印序号
  std::vector<QSqlRecord> remarks;   // the lines that carry a remark line, by 打印序号
  std::optional<QSqlRecord> member;  // the card's member row as it is now; none for a walk-in
  QString shop, footer;              // 小票: 店铺 and 票尾
  // The sums over the lines, as decimal text ("0" for none): 总折前价格, 总价格, 总次数 and 优惠
  // (the points the order earned).
  QString totalBefore = QStringLiteral("0"), totalAfter = QStringLiteral("0"),
          totalUses = QStringLiteral("0"), points = QStringLiteral("0");
  bool countCard = false;  // the first line's 会员类型, trimmed, is 计次会员
};

// The order a receipt is asked for by: the order with that serial (流水号), else the order of
// that number (收衣单号). None when neither names an order that has lines.
std::optional<long long> findIntakeOrder(const QSqlDatabase& db, const QString& key);

// The receipt of order `number`; none when the order has no lines.
std::optional<IntakeReceipt> readIntakeReceipt(const QSqlDatabase& db, long long number,
                                               const QString& remarkFilter = {});

// The slip of a receipt on the template's paper and margin.
Report intakeReceiptReport(const SlipTemplate& t, const IntakeReceipt& receipt,
                           const IntakeReceiptOptions& options = {});

// Order number to slip in one call; throws DbError when the order has no lines (inside
// PrintSlip that ends the printing silently).
Report intakeReceipt(const QSqlDatabase& db, const SlipTemplate& t, long long number,
                     const IntakeReceiptOptions& options = {});

}  // namespace yl
