#include "stock/commonitems.h"

namespace yl {

namespace {

QString key(const char* base, int n) {
  return QString::fromUtf8(base) + QString::number(n);
}

}  // namespace

CommonServiceItem commonItemForSettings(const Settings& s, int n) {
  return {s.read(key("常用服务项目", n), QStringLiteral("项目") + QString::number(n)),
          s.read(key("常用价格", n), QString::number(5 * n)),
          s.read(key("支持计次", n), QStringLiteral("是")) == QStringLiteral("是"),
          s.read(key("折算次数", n), QString::number(n))};
}

CommonServiceItem commonItemForIntake(const Settings& s, int n) {
  return {s.read(key("常用服务项目", n), QStringLiteral("项目") + QString::number(n)),
          s.read(key("常用价格", n), QString::number(5 * n)),
          s.read(key("支持计次", n), QStringLiteral("是")) == QStringLiteral("是"),
          s.read(key("折算次数", n), QStringLiteral("1"))};
}

}  // namespace yl
