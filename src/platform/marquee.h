#pragma once
// A status-bar pane whose text scrolls from right to left, one pixel per step.
#include <QWidget>

class QTimer;

namespace yl {

class MarqueeLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
 public:
  explicit MarqueeLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  const QString& text() const { return text_; }
  // Milliseconds between two one-pixel steps.
  void setDelay(int ms);
  int offset() const { return offset_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void step();
  QString text_;
  int offset_ = 0;
  QTimer* timer_;
};

}  // namespace yl
