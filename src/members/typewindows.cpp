/*
 * Reads and checks the name and two discount boxes that the new-type and edit windows share.
 * takeTypeInput trims the boxes in place, then runs checkTypeInput. A database error during the
 * check is shown through showError. A refusal is shown by showTypeProblem, which may clear the
 * name and puts the focus on the field that was refused. Either failure returns false; only true
 * means out has been filled.
 */
#include "members/typewindows.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/sql.h"
#include "members/membertypes.h"
#include "platform/app.h"
#include "platform/errors.h"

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

bool takeTypeInput(App& app, QWidget* owner, QLineEdit* name, QComboBox* discount, QComboBox* goods,
                   bool isNew, TypeInput* out) {
  // The trimmed text is written back so the user sees exactly what was checked.
  name->setText(name->text().trimmed());
  discount->setEditText(discount->currentText().trimmed());
  goods->setEditText(goods->currentText().trimmed());
  std::optional<TypeProblem> problem;
  try {
    // The check may read the database, such as whether a name is taken, hence the try.
    problem = checkTypeInput(app, name->text(), discount->currentText(), goods->currentText(), isNew, out);
  } catch (const DbError& err) {
    showError(app.dialogs(), owner, err.text());
    return false;
  }
  if (problem) {
    showTypeProblem(app, owner, *problem, name, discount, goods);
    return false;
  }
  return true;
}

}  // namespace yl
