/*
 * Shows a report one page at a time in a dialog and prints a chosen range of it. Each navigation
 * button calls showPage, which clamps the index, updates the page label and the buttons, then
 * calls render. render lays out only the current page, drawn at the screen's resolution times the
 * zoom. print runs the system dialog through Dialogs and hands the 0-based page range to
 * paintReport.
 */
#include "platform/reportpreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/dialogs.h"

namespace yl {

ReportPreview::ReportPreview(const Report& report, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), report_(report), layout_(report_), dialogs_(dialogs) {
  setWindowTitle(report.title());
  setObjectName(QStringLiteral("ReportPreview"));
  auto* bar = new QHBoxLayout;
  const auto button = [&](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, pressing Enter in the zoom box would click an auto-default button of the
    // dialog.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  first_ = button(QStringLiteral("首页"), "firstPage");
  prev_ = button(QStringLiteral("上一页"), "previousPage");
  next_ = button(QStringLiteral("下一页"), "nextPage");
  last_ = button(QStringLiteral("末页"), "lastPage");
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("pageLabel"));
  bar->addWidget(pageLabel_);
  bar->addSpacing(16);
  bar->addWidget(new QLabel(QStringLiteral("缩放"), this));
  zoom_ = new QSpinBox(this);
  zoom_->setObjectName(QStringLiteral("zoom"));
  zoom_->setRange(25, 400);
  zoom_->setSingleStep(25);
  zoom_->setSuffix(QStringLiteral("%"));
  zoom_->setValue(100);
  bar->addWidget(zoom_);
  bar->addStretch();
  QPushButton* printButton = button(QStringLiteral("打印"), "print");
  QPushButton* close = button(QStringLiteral("关闭"), "close");

  pageView_ = new QLabel;
  pageView_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(pageView_);
  scroll_->setWidgetResizable(true);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* box = new QVBoxLayout(this);
  box->addLayout(bar);
  box->addWidget(scroll_, 1);

  connect(first_, &QPushButton::clicked, this, [this] { showPage(0); });
  connect(prev_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(last_, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
  connect(zoom_, &QSpinBox::valueChanged, this, [this] { render(); });
  connect(printButton, &QPushButton::clicked, this, &ReportPreview::print);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 760);
  showPage(0);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const {
  return layout_.pageCount();
}

void ReportPreview::showPage(int index) {
  // std::clamp needs its low bound at or below its high one; with no pages max(0, -1) gives the
  // range [0, 0]. With 5 pages, -1 becomes 0 and 7 becomes 4.
  page_ = std::clamp(index, 0, std::max(0, pageCount() - 1));
  pageLabel_->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(page_ + 1).arg(pageCount()));
  first_->setEnabled(page_ > 0);
  prev_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pageCount());
  last_->setEnabled(page_ + 1 < pageCount());
  render();
}

void ReportPreview::render() {
  const ReportPage page = layout_.page(page_);
  // Dots per millimetre: at 96 dpi and 150 %, 96 / 25.4 × 1.5 ≈ 5.67.
  const double dpmm = logicalDpiX() / 25.4 * zoom_->value() / 100.0;
  // Rounded up and at least one pixel, so an empty page still makes a valid image; a 210 mm width
  // at 5.67 dots per mm gives 1191 pixels.
  image_ = QImage(std::max(1, int(std::ceil(page.mm.width() * dpmm))),
                  std::max(1, int(std::ceil(page.mm.height() * dpmm))), QImage::Format_RGB32);
  // The image's resolution matches the scale it is drawn at (about 5669 dots per metre in the
  // example above).
  const int dpm = int(std::lround(dpmm * 1000));
  image_.setDotsPerMeterX(dpm);
  image_.setDotsPerMeterY(dpm);
  image_.fill(Qt::white);
  QPainter p(&image_);
  paintPage(p, page);
  p.end();
  pageView_->setPixmap(QPixmap::fromImage(image_));
}

void ReportPreview::print() {
  QPrinter printer(QPrinter::HighResolution);
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) printer.setPrinterName(info.printerName());
  printer.setFullPage(true);  // the report places everything from the paper's edge
  printer.setDocName(report_.title());
  // The dialog opens with every page selected, and setMinMax keeps any range it accepts inside the
  // report.
  printer.setFromTo(1, pageCount());
  QPrintDialog dlg(&printer, this);
  dlg.setMinMax(1, pageCount());
  if (dialogs_.exec(dlg) != QDialog::Accepted) return;
  // The whole report unless a range or the current page was chosen; the dialog's page numbers are
  // 1-based.
  int from = 0, to = pageCount() - 1;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage() - 1;
    to = printer.toPage() - 1;
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    from = to = page_;
  }
  // The box is shown only when painting the report fails.
  if (!paintReport(layout_, printer, from, to))
    dialogs_.message(this, QStringLiteral("打印失败！"), QStringLiteral("提示"), Icon::Error);
}

}  // namespace yl
