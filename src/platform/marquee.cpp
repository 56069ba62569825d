/*
 * Scrolls one line of text leftward: a timer started at construction calls step every 18 ms by
 * default, and each step moves the text one pixel left, wrapping back to the right edge once it
 * has gone by.
 */
#include "platform/marquee.h"

#include <QPainter>
#include <QTimer>

namespace yl {

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  timer_->setInterval(18);
  connect(timer_, &QTimer::timeout, this, &MarqueeLabel::step);
  timer_->start();
}

void MarqueeLabel::setText(const QString& text) {
  text_ = text;
  // A new text restarts from the right edge.
  offset_ = 0;
  update();
}

void MarqueeLabel::setDelay(int ms) {
  timer_->setInterval(ms);
}

QSize MarqueeLabel::sizeHint() const {
  return {100, fontMetrics().height() + 2};
}

void MarqueeLabel::step() {
  if (text_.isEmpty() || !isVisible()) return;
  // Starts at the right edge and runs until the text has left at the left edge.
  if (++offset_ > width() + fontMetrics().horizontalAdvance(text_)) offset_ = 0;
  update();
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  // With width 100 and offset 30 the text starts at x = 70.
  const int x = width() - offset_;
  p.drawText(QRect(x, 0, fontMetrics().horizontalAdvance(text_) + 4, height()),
             Qt::AlignVCenter | Qt::AlignLeft, text_);
}

}  // namespace yl
