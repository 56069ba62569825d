#pragma once
// Edit of a count-card member: name, ID, phone, address and the issue date; the type is shown
// and fixed, and a count card has no discounts.
#include "members/memberedit.h"

namespace yl {

class Txiugaijicihuiyuan : public MemberEditWindow {
  Q_OBJECT
 public:
  explicit Txiugaijicihuiyuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("修改计次会员信息"); }
};

}  // namespace yl
