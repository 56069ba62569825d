/*
 * Lays a report out through its engine and checks each page's placed texts. It checks their lines
 * against their boxes and the paper and compares each pair of lines from different texts. It also
 * searches every printed line for the expected figures, reporting at most five failures.
 */
#include "support/onpaper.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

namespace yl::test {

namespace {

double spaceMm(const QFont& f) {
  // The width of one space in a text's font is the least gap allowed beside another text.
  return textWidthMm(f, QStringLiteral(" "));
}

}  // namespace

void expectOnPaper(Report r, const QStringList& figures, const QString& what, bool legible) {
  SCOPED_TRACE(what.toStdString());
  // The receipt footer, as PrintSlip fills it in.
  if (!r.hasValue(QStringLiteral("票尾")))
    r.setValue(QStringLiteral("票尾"), QStringLiteral("谢谢惠顾，欢迎再次光临！"));
  // Tolerance in millimetres for every comparison below.
  constexpr double eps = 0.02;
  int faults = 0;
  const auto fault = [&](const QString& text) {
    // Every fault is counted, but only the first five become test failures, keeping the output
    // short.
    if (++faults <= 5) ADD_FAILURE() << text.toStdString();
  };
  // Lines from all pages, blank ones included, collected for the figure search at the end.
  QStringList lines;
  for (const ReportPage& page : r.layout()) {
    struct Ink {
      QRectF mm;
      double space;
      size_t item;
      QString text;
    };
    std::vector<Ink> inks;
    for (size_t k = 0; k < page.items.size(); ++k) {
      const PlacedText& t = page.items[k];
      if (t.text.trimmed().isEmpty()) continue;
      QString joined = t.lines.join(QString());
      if (isFigure(t.text) && t.lines.size() > 1)
        fault(QStringLiteral("figure on %1 lines: %2").arg(t.lines.size()).arg(t.text));
      // Spaces are removed from both sides, so spaces dropped or added at line breaks do not count
      // as a change.
      if (joined.remove(QLatin1Char(' ')) != QString(t.text).remove(QLatin1Char(' ')))
        fault(QStringLiteral("printed as %1: %2").arg(t.lines.join(QLatin1Char('|')), t.text));
      if (legible && t.font.pointSizeF() < 5.5 - 1e-9)
        fault(QStringLiteral("%1 pt: %2").arg(t.font.pointSizeF()).arg(t.text));
      // Only the left and right padding narrow the box; its top and bottom stay as placed.
      const QRectF inner(t.mm.left() + t.padLeft, t.mm.top(), t.mm.width() - t.padLeft - t.padRight,
                         t.mm.height());
      for (qsizetype i = 0; i < t.lines.size(); ++i) {
        lines << t.lines[i];
        if (t.lines[i].trimmed().isEmpty()) continue;
        const QRectF ink = lineRect(t, i);
        if (ink.left() < inner.left() - eps || ink.right() > inner.right() + eps ||
            ink.top() < inner.top() - eps || ink.bottom() > inner.bottom() + eps)
          fault(QStringLiteral("out of its box: %1").arg(t.lines[i]));
        if (ink.left() < -eps || ink.right() > page.mm.width() + eps || ink.top() < -eps ||
            ink.bottom() > page.mm.height() + eps)
          fault(QStringLiteral("off the paper: %1").arg(t.lines[i]));
        // The item index is kept so lines of the same text are never compared with each other.
        inks.push_back({ink, spaceMm(t.font), k, t.lines[i]});
      }
    }
    for (size_t a = 0; a < inks.size(); ++a)
      for (size_t b = a + 1; b < inks.size(); ++b) {
        if (inks[a].item == inks[b].item) continue;
        const QRectF& x = inks[a].mm;
        const QRectF& y = inks[b].mm;
        // Two lines are side by side when their vertical spans overlap by more than eps.
        const bool sideBySide = std::min(x.bottom(), y.bottom()) - std::max(x.top(), y.top()) > eps;
        // Horizontal distance, negative when the lines overlap. Worked example: one line ending at
        // 10 mm and the next starting at 10.5 mm gives 0.5, a fault when the smaller space is 0.8
        // mm.
        const double gap = std::max(y.left() - x.right(), x.left() - y.right());
        if (sideBySide && gap < std::min(inks[a].space, inks[b].space) - eps)
          fault(QStringLiteral("%1 and %2 are %3 mm apart").arg(inks[a].text, inks[b].text).arg(gap));
      }
  }
  for (const QString& f : figures) {
    // The figure may not touch a digit or a dot. So "12.5" is not found in "112.5" or in "12.50",
    // only in a line holding it whole.
    const QRegularExpression whole(
        QStringLiteral("(?<![\\d.])%1(?![\\d.])").arg(QRegularExpression::escape(f)));
    if (!std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return whole.match(l).hasMatch(); }))
      fault(QStringLiteral("figure %1 is not printed whole").arg(f));
  }
}

}  // namespace yl::test
