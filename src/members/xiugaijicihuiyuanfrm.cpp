/*
 * Count-card member edit: MemberEditWindow given false, where the stored-value edit passes true.
 */
#include "members/xiugaijicihuiyuanfrm.h"

namespace yl {

Txiugaijicihuiyuan::Txiugaijicihuiyuan(App& app, QWidget* parent)
    : MemberEditWindow(app, false, caption(), parent) {
  setObjectName(QStringLiteral("Txiugaijicihuiyuan"));
}

}  // namespace yl
