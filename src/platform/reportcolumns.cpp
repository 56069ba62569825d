/*
 * Lays each column's heading cell and field cell side by side, advancing x by the column's width
 * so both bands keep the same column edges.
 */
#include "platform/reportcolumns.h"

#include "platform/report.h"

namespace yl {

void layColumns(Band& heads, Band& line, const std::vector<ReportColumn>& cols) {
  double x = 0;
  for (const ReportColumn& c : cols) {
    heads.text(x, 0, c.width, 7, QString::fromUtf8(c.head)).framed().center().bold();
    TextBox& b = line.text(x, 0, c.width, 6, QStringLiteral("[%1]").arg(QString::fromUtf8(c.field))).framed();
    if (c.grows)
      b.growing();
    else
      b.singleLine();
    if (c.right) b.right();
    x += c.width;
  }
}

}  // namespace yl
