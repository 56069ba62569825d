#pragma once
// The time every stamp, business date and backup name comes from. Tests fix it.
#include <QDateTime>

namespace yl {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }
  QDate today() const { return now().date(); }
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
  QDateTime now() const override { return t_; }
  void set(const QDateTime& t) { t_ = t; }
  void advance(qint64 msecs) { t_ = t_.addMSecs(msecs); }

 private:
  QDateTime t_;
};

}  // namespace yl
