#include "members/typewindows.h"

#include <QComboBox>
#include <QLineEdit>

#include "members/membertypes.h"
#include "platform/app.h"

namespace yl {

void showTypeProblem(App& app, QWidget* owner, const TypeProblem& p, QLineEdit* name, QComboBox* discount,
                     QComboBox* goods) {
  app.dialogs().message(owner, p.message, QStringLiteral("提示"), Icon::Error);
  if (p.clearName) name->clear();
  switch (p.field) {
    case TypeField::Name:
      name->setFocus(Qt::OtherFocusReason);
      break;
    case TypeField::Discount:
      discount->setFocus(Qt::OtherFocusReason);
      break;
    case TypeField::GoodsDiscount:
      goods->setFocus(Qt::OtherFocusReason);
      break;
  }
}

}  // namespace yl
