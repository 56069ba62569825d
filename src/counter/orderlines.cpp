#include "counter/orderlines.h"

#include "core/numbers.h"

namespace yl {

QStringList lineTitles() {
  return {QStringLiteral("序号"),        QStringLiteral("服务项目"),    QStringLiteral("服务项目"),
          QStringLiteral("颜色"),        QStringLiteral("品牌"),        QStringLiteral("折前价/次数"),
          QStringLiteral("折扣"),        QStringLiteral("折后价/次数"), QStringLiteral("数量"),
          QStringLiteral("总价/总次数"), QStringLiteral("备注"),        QStringLiteral("附件"),
          QStringLiteral("牌号"),        QStringLiteral("业务员"),      QStringLiteral("照片"),
          QStringLiteral("积分"),        QStringLiteral("技师"),        QStringLiteral("技师提成"),
          QStringLiteral("助理"),        QStringLiteral("助理提成"),    QStringLiteral("技师提成标准"),
          QStringLiteral("助理提成标准")};
}

bool OrderLine::isFree() const {
  for (int c = 1; c <= 9; ++c)
    if (!cells[static_cast<size_t>(c)].trimmed().isEmpty()) return false;
  return true;
}

void OrderLine::clear() {
  for (auto& c : cells) c.clear();
}

int OrderLines::firstFree() const {
  for (int i = 0; i < size(); ++i)
    if (rows_[static_cast<size_t>(i)].isFree()) return i;
  return -1;
}

void OrderLines::remove(int i) {
  if (i < 0 || i >= size()) return;
  rows_.erase(rows_.begin() + i);
  rows_.emplace_back();
}

void OrderLines::clear() {
  for (auto& r : rows_) r.clear();
}

std::optional<double> OrderLines::sum(LineCol c) const {
  std::optional<double> total;
  for (const auto& r : rows_) {
    const QString t = r[c].trimmed();
    if (t.isEmpty()) continue;
    total = total.value_or(0) + parseNumber(t).value_or(0);
  }
  return total;
}

PriceMode priceModeFrom(const QString& setting) {
  if (setting == QStringLiteral("削去")) return PriceMode::Truncate;
  if (setting == QStringLiteral("四舍五入")) return PriceMode::Round;
  return PriceMode::Normal;
}

double applyPriceMode(double total, PriceMode mode) {
  switch (mode) {
    case PriceMode::Truncate:
      return truncate(total);
    case PriceMode::Round:
      return roundHalfUp(total);
    case PriceMode::Normal:
      break;
  }
  return total;
}

namespace {

// A number as the grid holds it: written short, then read back, so that what is computed
// next uses exactly what the operator sees.
double shown(double v) {
  return asShown(v);
}

QString rateText(const QString& stored) {
  const QString t = stored.trimmed();
  return t.isEmpty() ? QStringLiteral("0") : t;
}

// Quantity × rate per piece, money to the fen; "0" when either does not parse or the product
// is beyond what is stored.
QString commission(const QString& quantity, const QString& rate) {
  const auto q = parseNumber(quantity);
  const auto r = parseNumber(rate);
  if (!q || !r) return QStringLiteral("0");
  const double c = roundMoney(*q * *r);
  return inNumberRange(c) ? numText(c) : QStringLiteral("0");
}

QString pointsOf(const PointsFn& points, const QString& total) {
  const QString p = points ? points(total) : QString();
  return p.isEmpty() ? QStringLiteral("0") : p;
}

// Column 9 from columns 7 and 8: the price mode, then, for money, the fen. Nullopt when the
// product is beyond what the program stores.
std::optional<double> lineTotal(double unit, double quantity, PriceMode mode, bool countCard) {
  double total = applyPriceMode(shown(unit * quantity), mode);
  total = countCard ? shown(total) : roundMoney(total);
  if (!inNumberRange(total)) return std::nullopt;
  return total;
}

// Column 9 from columns 7 and 8, then the points. A total beyond range leaves column 9 and the
// points empty, so that no figure of an earlier state stays and the save asks for the line to
// be completed.
bool totalAndPoints(OrderLine& line, PriceMode mode, bool countCard, const PointsFn& points) {
  const auto unit = parseNumber(line[LineCol::UnitPrice]);
  const auto qty = parseNumber(line[LineCol::Quantity]);
  if (!unit || !qty) return false;
  const auto total = lineTotal(*unit, *qty, mode, countCard);
  if (!total) {
    line[LineCol::Total].clear();
    line[LineCol::Points].clear();
    return false;
  }
  line[LineCol::Total] = numText(*total);
  line[LineCol::Points] = pointsOf(points, line[LineCol::Total]);
  return true;
}

}  // namespace

AddOutcome addLine(OrderLines& lines, LineInput in, const ItemRates* rates, PriceMode mode, bool countCard,
                   const PointsFn& points) {
  if (in.quantity < 0) in.quantity = 0;
  if (in.discount.trimmed().isEmpty()) in.discount = QStringLiteral("10");
  if (in.category.trimmed().isEmpty()) in.category = QStringLiteral("无");
  if (in.item.trimmed().isEmpty()) in.item = QStringLiteral("无");
  const QString priceText = in.price.trimmed();
  if (priceText.isEmpty()) return {AddOutcome::NoPrice, -1, {}};
  if (rates && !rates->takesDiscount) in.discount = QStringLiteral("10");
  // Every number is checked before anything is written: a lone "." or "-" is refused, a price
  // in money is taken to the fen ("0.005" is 0.01), the discount lies in 0 < d <= 10, and the
  // line total must be a figure the program can store.
  auto price = parseNumber(priceText);
  if (!price) return {AddOutcome::BadNumber, -1, QStringLiteral("折前价格/次数")};
  if (!countCard) price = roundMoney(*price);
  if (!parseNumber(in.discount)) return {AddOutcome::BadNumber, -1, QStringLiteral("折扣")};
  const auto discount = parseDiscount(in.discount);
  if (!discount) return {AddOutcome::BadDiscount, -1, QStringLiteral("折扣")};
  const double unit = shown(*discount / 10.0 * *price);
  if (!inNumberRange(unit) || !lineTotal(unit, in.quantity, mode, countCard))
    return {AddOutcome::TooLarge, -1, QStringLiteral("折前价格/次数")};

  const int i = lines.firstFree();
  if (i < 0) return {AddOutcome::Full, -1, {}};
  OrderLine& line = lines[i];
  line[LineCol::Item] = in.item.trimmed();
  line[LineCol::Colour] = in.colour.trimmed();
  line[LineCol::Brand] = in.brand.trimmed();
  line[LineCol::Category] = in.category.trimmed();
  line[LineCol::Price] = countCard ? priceText : numText(*price);
  line[LineCol::Discount] = in.discount.trimmed();
  line[LineCol::Quantity] = QString::number(in.quantity);
  line[LineCol::Remark] = in.remark.trimmed();
  line[LineCol::Accessory] = in.accessory.trimmed();
  line[LineCol::Salesperson] = in.salesperson.trimmed();
  line[LineCol::Photo] = in.photo.trimmed();
  if (!in.tag.trimmed().isEmpty()) line[LineCol::Tag] = in.tag.trimmed();

  line[LineCol::UnitPrice] = numText(unit);
  totalAndPoints(line, mode, countCard, points);
  line[LineCol::Technician] = in.technician.trimmed();
  line[LineCol::Assistant] = in.assistant.trimmed();

  // Commissions per piece: the count-card standards for a count-card order, else the
  // stored-value ones (a walk-in order too).
  const QString tech = rates ? (countCard ? rates->techCount : rates->techStored) : QString();
  const QString assist = rates ? (countCard ? rates->assistCount : rates->assistStored) : QString();
  line[LineCol::TechRate] = rateText(tech);
  line[LineCol::AssistantRate] = rateText(assist);
  line[LineCol::TechCommission] = commission(line[LineCol::Quantity], line[LineCol::TechRate]);
  line[LineCol::AssistantCommission] = commission(line[LineCol::Quantity], line[LineCol::AssistantRate]);
  return {AddOutcome::Added, i, {}};
}

bool recalcAfterEdit(OrderLine& line, LineCol edited, PriceMode mode, bool countCard,
                     const PointsFn& points) {
  switch (edited) {
    case LineCol::Price:
    case LineCol::Discount: {
      const auto price = parseNumber(line[LineCol::Price]);
      // A discount outside 0 < d <= 10 prices nothing (the save refuses it).
      const auto discount = parseDiscount(line[LineCol::Discount]);
      if (!price || !discount) return false;
      const double unit = shown(*price * *discount * 0.1);
      if (!inNumberRange(unit)) return false;
      line[LineCol::UnitPrice] = numText(unit);
      return totalAndPoints(line, mode, countCard, points);
    }
    case LineCol::UnitPrice: {
      const auto unit = parseNumber(line[LineCol::UnitPrice]);
      const auto price = parseNumber(line[LineCol::Price]);
      // A zero price gives no discount to derive: stop as for a half-typed number.
      if (!unit || !price || *price == 0) return false;
      // The discount keeps one decimal, cut off: 18 of 25 gives 7.2.
      const double discount = shown(truncate(shown(*unit * 100 / *price)) * 0.1);
      if (!inNumberRange(discount)) return false;
      line[LineCol::Discount] = numText(discount);
      return totalAndPoints(line, mode, countCard, points);
    }
    case LineCol::Quantity:
      line[LineCol::TechCommission] = commission(line[LineCol::Quantity], line[LineCol::TechRate]);
      line[LineCol::AssistantCommission] = commission(line[LineCol::Quantity], line[LineCol::AssistantRate]);
      return totalAndPoints(line, mode, countCard, points);
    default:
      return true;
  }
}

QString orderTotalText(const OrderLines& lines) {
  return numText(lines.sum(LineCol::Total).value_or(0));
}

std::optional<QString> orderPointsText(const OrderLines& lines) {
  const auto s = lines.sum(LineCol::Points);
  if (!s) return std::nullopt;
  return numText(*s);
}

QStringList orderTags(const OrderLines& lines) {
  QStringList tags;
  for (int i = 0; i < lines.size(); ++i)
    if (const QString tag = lines[i][LineCol::Tag].trimmed(); !tag.isEmpty()) tags << tag;
  return tags;
}

}  // namespace yl
