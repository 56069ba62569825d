/*
 * Draws a picture of a spreadsheet's lower-left corner with its sheet tabs, and shows it below a
 * line of text in a dialog that points out where a workbook shows its sheet names.
 */
#include "platform/gongzuobiaofrm.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace yl {

namespace {

// A spreadsheet's lower left corner: a few cells and the sheet tabs, the current one
// (sheet1) raised and circled in red.
QPixmap sheetTabsPicture() {
  const int w = 420, h = 200;
  QPixmap pm(w, h);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(13);
  p.setFont(f);
  // The grid spans rows 0–6 (6 × 22 = 132 px), so the grey tab band that starts at 142 (tabsTop −
  // 8) lies clear below it.
  const int cellW = 80, cellH = 22, left = 30, tabsTop = 150;
  p.setPen(QColor(200, 200, 200));
  for (int r = 0; r <= 6; ++r) p.drawLine(left, r * cellH, w, r * cellH);
  for (int c = 0; c <= 5; ++c) p.drawLine(left + c * cellW, 0, left + c * cellW, 6 * cellH);
  p.setPen(QColor(90, 90, 90));
  // Column letters along the top, row numbers down the left.
  for (int c = 0; c < 5; ++c)
    p.drawText(QRect(left + c * cellW, 0, cellW, cellH), Qt::AlignCenter, QString(QChar('A' + c)));
  // Numbers start at 1 because row 0 holds the column letters.
  for (int r = 1; r < 6; ++r)
    p.drawText(QRect(0, r * cellH, left, cellH), Qt::AlignCenter, QString::number(r));
  p.fillRect(QRect(0, tabsTop - 8, w, h - tabsTop + 8), QColor(235, 235, 235));
  const QStringList tabs = {QStringLiteral("sheet1"), QStringLiteral("sheet2"), QStringLiteral("sheet3")};
  // Tabs are 70 px wide at a 74 px pitch: sheet1 spans x 70–140, sheet2 144–214, sheet3 218–288.
  int x = 70;
  for (int i = 0; i < tabs.size(); ++i) {
    const QRect tab(x, tabsTop, 70, 24);
    p.setPen(QColor(120, 120, 120));
    // Only the first tab is white, marking it as the current sheet.
    p.setBrush(i == 0 ? Qt::white : QColor(215, 215, 215));
    p.drawRect(tab);
    p.setPen(Qt::black);
    p.drawText(tab, Qt::AlignCenter, tabs[i]);
    x += 74;
  }
  // With the brush cleared, the ellipse is drawn as an outline and does not cover the tab.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::red, 2));
  // Spans x 60–150 and y 142–182, so it encloses sheet1's tab (x 70–140, y 150–174) with room to
  // spare.
  p.drawEllipse(QRect(60, tabsTop - 8, 90, 40));
  p.drawText(QRect(160, tabsTop + 26, 250, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("← 这里就是工作表名"));
  return pm;
}

}  // namespace

// The title comes from the static caption(), which can be read without building a dialog.
Tgongzuobiao::Tgongzuobiao(App&, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Tgongzuobiao"));
  setWindowTitle(caption());
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("打开EXCEL表格文件，表格左下角显示的就是工作表名，如下图："), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(Label1);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(sheetTabsPicture());
  layout->addWidget(Image1);
}

}  // namespace yl
