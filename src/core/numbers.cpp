#include "core/numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace yl {

bool inNumberRange(double v) {
  return std::isfinite(v) && std::fabs(v) <= kNumberLimit;
}

QString numText(double v) {
  if (!std::isfinite(v)) return QString();
  if (v == 0) return QStringLiteral("0");  // also folds -0
  // 15 significant digits removes the residue of binary fractions (0.1 + 0.2 -> 0.3).
  QString s = QString::number(v, 'g', 15);
  const qsizetype e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    // Written out from those 15 digits, zeros after them: the binary value's own digits
    // past the 15th were never in the figure (110101199001011234 -> 110101199001011000).
    const int exp10 = QStringView(s).mid(e + 1).toInt();
    const bool negative = s.startsWith(QLatin1Char('-'));
    QString digits = s.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    QString out;
    if (exp10 >= 0) {
      const qsizetype whole = exp10 + 1;
      out = digits.size() <= whole ? digits + QString(whole - digits.size(), QLatin1Char('0'))
                                   : digits.left(whole) + QLatin1Char('.') + digits.mid(whole);
    } else {
      out = QStringLiteral("0.") + QString(-exp10 - 1, QLatin1Char('0')) + digits;
    }
    s = negative ? QLatin1Char('-') + out : out;
  }
  if (s == QLatin1String("-0")) return QStringLiteral("0");
  return s;
}

std::optional<double> parseNumber(const QString& text) {
  // ASCII digits only: \d would also take Arabic-Indic and full-width digits.
  static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  const QString t = text.trimmed();
  if (!re.match(t).hasMatch()) return std::nullopt;
  const QByteArray b = t.toLatin1();
  char* end = nullptr;
  const double v = std::strtod(b.constData(), &end);
  if (end != b.constData() + b.size() || !inNumberRange(v)) return std::nullopt;
  return v + 0.0;  // + 0.0: "-0" is 0
}

std::optional<double> parseMoney(const QString& text) {
  const auto v = parseNumber(text);
  if (!v) return std::nullopt;
  return roundMoney(*v);
}

std::optional<double> parseDiscount(const QString& text) {
  const auto d = parseNumber(text);
  if (!d || !(*d > 0) || *d > 10) return std::nullopt;
  return d;
}

std::optional<long long> parseInteger(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]{1,18}$"));
  const QString t = text.trimmed();
  if (!re.match(t).hasMatch()) return std::nullopt;
  return t.toLongLong();
}

double roundHalfUp(double v) {
  // Added in extended precision: in a double the 0.0000000001 is lost above about a million,
  // and a half there would go to the even neighbour instead of up. nearbyint follows the
  // current rounding mode, which is round-to-nearest-even by default.
  return static_cast<double>(std::nearbyint(static_cast<long double>(v) + 0.0000000001L));
}

double asShown(double v) {
  if (!std::isfinite(v)) return v;
  return QString::number(v, 'g', 15).toDouble() + 0.0;
}

double truncate(double v) {
  return std::trunc(v);
}

double roundMoney(double v) {
  if (!std::isfinite(v)) return v;
  // The nudge of 1e-7 fen lifts a half that binary fractions put just below it (1.005 is
  // 1.00499999...) without moving any figure typed to the fen.
  const double scaled = v * 100.0;
  const double fen = std::round(scaled + std::copysign(1e-7, scaled));
  const double out = fen / 100.0;
  return out == 0 ? 0.0 : out;
}

double shortestNumber(double v) {
  return inNumberRange(v) ? numText(v).toDouble() : v;
}

double cardFigure(double v, bool uses) {
  return uses ? shortestNumber(v) : roundMoney(v);
}

}  // namespace yl
