#pragma once
// The lines of the order on the intake window, kept apart from the grid that shows them so
// that pricing, saving and the receipt read one plain table. A line has the 21 cells of the
// order grid (column 0 is the line number the grid draws); every cell is text, as the
// operator sees it, and numbers are parsed when used and written back short.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace yl {

// The grid's columns; save and receipt read a line by these names.
enum class LineCol : int {
  Number = 0,                // 序号, drawn by the grid
  Category = 1,              // 服务项目 (service category; "无" when not given)
  Item = 2,                  // 服务项目 (the item, stored as 服装类型)
  Colour = 3,                // 颜色
  Brand = 4,                 // 品牌
  Price = 5,                 // 折前价/次数
  Discount = 6,              // 折扣, tenths
  UnitPrice = 7,             // 折后价/次数
  Quantity = 8,              // 数量
  Total = 9,                 // 总价/总次数
  Remark = 10,               // 备注
  Accessory = 11,            // 附件
  Tag = 12,                  // 牌号
  Salesperson = 13,          // 业务员
  Photo = 14,                // 照片 (photo key)
  Points = 15,               // 积分
  Technician = 16,           // 技师
  TechCommission = 17,       // 技师提成
  Assistant = 18,            // 助理
  AssistantCommission = 19,  // 助理提成
  TechRate = 20,             // 技师提成标准 (per piece)
  AssistantRate = 21,        // 助理提成标准 (per piece)
};
inline constexpr int kLineColumns = 22;  // 0 … 21
inline constexpr int kLineRows = 1000;   // an order holds at most 1000 lines

// The titles of the heading row, column 0 … 21.
QStringList lineTitles();

struct OrderLine {
  std::array<QString, kLineColumns> cells;
  QString& operator[](LineCol c) { return cells[static_cast<int>(c)]; }
  const QString& operator[](LineCol c) const { return cells[static_cast<int>(c)]; }
  // A line is free when its cells 1 to 9 are all empty after trimming.
  bool isFree() const;
  void clear();
};

class OrderLines {
 public:
  OrderLines() : rows_(kLineRows) {}
  int size() const { return static_cast<int>(rows_.size()); }
  OrderLine& operator[](int i) { return rows_[static_cast<size_t>(i)]; }
  const OrderLine& operator[](int i) const { return rows_[static_cast<size_t>(i)]; }
  // The first free line, or -1 when all 1000 are in use.
  int firstFree() const;
  // Removes a line; an empty one is appended so the order keeps its 1000 lines.
  void remove(int i);
  void clear();
  // The sum of a column over the lines where it is not empty; nullopt when no line has a
  // value there. A cell that does not parse counts as 0.
  std::optional<double> sum(LineCol c) const;

 private:
  std::vector<OrderLine> rows_;
};

// How a line total is rounded (myini.ini 价格方式).
enum class PriceMode { Normal, Truncate, Round };
// "削去" truncates, "四舍五入" rounds, anything else leaves the total as it is.
PriceMode priceModeFrom(const QString& setting);
double applyPriceMode(double total, PriceMode mode);

// Points of an amount for a line; empty text when there is nothing to give.
using PointsFn = std::function<QString(const QString& amount)>;

// What the price list says of an item, for the line being added.
struct ItemRates {
  bool takesDiscount = true;                                 // 享受折扣
  QString techStored, assistStored, techCount, assistCount;  // 储值/计次 消费 技师/助理 提成
};

// The line inputs above the grid.
struct LineInput {
  QString category, item, colour, brand, price, discount, remark, accessory, tag, salesperson, photo,
      technician, assistant;
  int quantity = 1;
};

struct AddOutcome {
  // BadDiscount: the discount parses but lies outside 0 < d <= 10. TooLarge: the line total
  // would be beyond what the program stores.
  enum Kind { Added, NoPrice, BadNumber, BadDiscount, TooLarge, Full } kind = Added;
  int line = -1;  // the line written
  QString field;  // the field to correct ("折前价格/次数", "折扣")
};

// The refusal of a discount outside 0 < d <= 10, at the add and at the save.
inline const QString kDiscountRangeText = QStringLiteral("前台营业折扣必须大于0或者小于等于10！");

// Adds a line as "添加到表格" does: empty category and item become "无"; the price must be
// given and, like the discount, parse before any cell is written; an item without 享受折扣
// is priced at discount 10; price mode on the line total; points; commissions per piece by
// the kind of payment (count card or not). `rates` is null for an item not in the price list.
// Money (any order but a count card's) is kept in fen: the price is taken to the fen, the line
// total rounded half-up to the fen after the price mode, the commissions likewise; the unit
// price after discount keeps its decimals. Uses and points keep their shortest text.
AddOutcome addLine(OrderLines& lines, LineInput in, const ItemRates* rates, PriceMode mode, bool countCard,
                   const PointsFn& points);

// Recalculates a line after its cell `edited` (5, 6, 7 or 8) changed in the grid, by the same
// rules as addLine (`countCard`: the line is in uses, not money). Returns false, changing
// nothing more, when a number needed does not parse (a half-typed number), the discount lies
// outside 0 < d <= 10 or cannot be derived from a zero price; a total beyond range empties
// the total and the points.
bool recalcAfterEdit(OrderLine& line, LineCol edited, PriceMode mode, bool countCard, const PointsFn& points);

// Order totals as the window shows them: 合计 of column 9 ("0" when no line has a total) and
// 合计积分 of column 15 (nullopt when no line has points: the box keeps its text).
QString orderTotalText(const OrderLines& lines);
std::optional<QString> orderPointsText(const OrderLines& lines);
// The tags (牌号) the order's lines carry, trimmed, in line order; lines without one skipped.
QStringList orderTags(const OrderLines& lines);

}  // namespace yl
