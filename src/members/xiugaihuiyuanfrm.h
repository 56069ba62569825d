#pragma once
// Edit of a stored-value member: name, ID, phone, address, type with its two discounts and
// the issue date.
#include "members/memberedit.h"

namespace yl {

class Txiugaihuiyuan : public MemberEditWindow {
  Q_OBJECT
 public:
  explicit Txiugaihuiyuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("修改储值会员信息"); }
};

}  // namespace yl
