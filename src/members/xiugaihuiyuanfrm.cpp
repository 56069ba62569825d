/*
 * Stored-value member edit: MemberEditWindow given true, where the count-card edit passes false.
 */
#include "members/xiugaihuiyuanfrm.h"

namespace yl {

Txiugaihuiyuan::Txiugaihuiyuan(App& app, QWidget* parent) : MemberEditWindow(app, true, caption(), parent) {
  setObjectName(QStringLiteral("Txiugaihuiyuan"));
}

}  // namespace yl
