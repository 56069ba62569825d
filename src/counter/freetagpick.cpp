/*
 * Builds a list dialog of the free tags and reports the clicked one; PickFreeTag runs it modally
 * through the app's dialog runner and reads PickedValue once it has closed.
 */
#include "counter/freetagpick.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "core/sql.h"
#include "platform/app.h"

namespace yl {

FreeTagPick::FreeTagPick(App& app, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FreeTagPick"));
  setWindowTitle(QStringLiteral("选择牌号"));
  auto* layout = new QVBoxLayout(this);
  ListView1 = new QListWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setToolTip(QStringLiteral("请点击要选择的牌号"));
  layout->addWidget(ListView1);
  // A tag is listed when both 状态1 and 状态2 are false; rows come in id order.
  for (const auto& r :
       rows(app.db(), QStringLiteral("select 鞋牌 from 鞋牌 where 状态1 = ? and 状态2 = ? order by id"),
            {false, false}))
    ListView1->addItem(r.value(0).toString());
  // The text is stored before accept(), so PickedValue stays empty when the dialog is closed any
  // other way.
  connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    PickedValue = item->text();
    accept();
  });
}

QString PickFreeTag(App& app, QWidget* owner) {
  FreeTagPick pick(app, owner);
  app.dialogs().exec(pick);
  return pick.PickedValue.trimmed();
}

}  // namespace yl
