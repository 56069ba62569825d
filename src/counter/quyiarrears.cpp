// The arrears panel of the hand-out window: it stands over the list, opens on "补收欠款" and on
// the arrears choice "收", and marks the collected rows paid in place.
#include <QDateEdit>
#include <QTableView>
#include <algorithm>

#include "counter/arrearspanel.h"
#include "counter/quyifrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"

namespace yl {

void attachArrearsPanel(App& app, Tquyi& w) {
  CheckListView* list = w.ListView1;
  ArrearsPanel::Hooks hooks;
  hooks.ticked = [list] {
    std::vector<ArrearsLine> lines;
    for (int r : list->checkedRows()) {
      auto text = [&](const char* f) { return list->value(r, QString::fromUtf8(f)).toString(); };
      lines.push_back({list->value(r, QStringLiteral("id")).toInt(), text("收衣单号"), text("会员卡号"),
                       text("顾客姓名"), text("会员类型"),
                       list->value(r, QStringLiteral("总价格次数")).toDouble(),
                       text("付款情况") == QStringLiteral("未付款")});
    }
    return lines;
  };
  hooks.date = [&w] { return w.DateTimePicker1->date(); };
  hooks.collected = [&w, list](const ArrearsSelection& sel, const QString& payerCard,
                               const QString& payerName) {
    // The collected rows stay listed, now paid; the operator goes on with "付件".
    for (int r = 0; r < list->rowCount(); ++r) {
      const int id = list->value(r, QStringLiteral("id")).toInt();
      if (std::find(sel.ids.begin(), sel.ids.end(), id) == sel.ids.end()) continue;
      list->setValue(r, QStringLiteral("付款情况"), QStringLiteral("已付款"));
      list->setValue(r, QStringLiteral("付款卡号"), payerCard);
      list->setValue(r, QStringLiteral("付款姓名"), payerName);
    }
    w.SumTickedUnpaid();
  };
  auto* panel = new ArrearsPanel(app, ArrearsHost::HandOut, std::move(hooks), &w);
  auto place = [panel, list, &w] {
    // Over the right of the list, kept inside the window however small the operator made it.
    const QRect at = list->geometry();
    const QSize want = panel->sizeHint().expandedTo(QSize(340, 0));
    const int x = std::clamp(at.right() - want.width() - 20, 0, std::max(0, w.width() - want.width()));
    const int y = std::clamp(at.top() + 50, 0, std::max(0, w.height() - want.height()));
    panel->setGeometry(x, y, want.width(), want.height());
    panel->raise();
  };
  QObject::connect(&w, &Tquyi::tickedUnpaidSummed, panel, &ArrearsPanel::showOwed);
  QObject::connect(&w, &Tquyi::arrearsPanelRequested, panel, [panel, place] {
    place();
    panel->openPanel();
    place();
  });
}

}  // namespace yl
