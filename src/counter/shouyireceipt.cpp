// The receipt of the intake window, kept beside the window's own file: printing an order's
// receipt after its save, and the reprint "补打印小票".
#include <QAction>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "core/sql.h"
#include "counter/intakereceipt.h"
#include "counter/shouyifrm.h"
#include "platform/app.h"
#include "platform/dialogs.h"
#include "platform/report.h"
#include "shell/printslip.h"

namespace yl {

void Tshouyi::buildReceiptParts() {
  // A one-item menu. SpeedButton3 triggers the same action, so both the button and the menu item
  // run MenuItem1Click.
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  MenuItem1 = PopupMenu2->addAction(QStringLiteral("补打印小票"));
  MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
  connect(MenuItem1, &QAction::triggered, this, &Tshouyi::MenuItem1Click);
  connect(SpeedButton3, &QToolButton::clicked, MenuItem1, &QAction::trigger);
}

// PrintSlip calls the lambda with the template chosen. The lambda reads the order by number, using
// Edit32 as the remark filter, fills the four total boxes and the title, and builds the report. An
// order that is missing is thrown as a DbError carrying the message.
void Tshouyi::printReceipt(long long number, ReceiptFamily family) {
  PrintSlip(app_,
            [this, number, family](const SlipTemplate& t) {
              const auto receipt = readIntakeReceipt(app_.db(), number, Edit32->text());
              if (!receipt) throw DbError(QStringLiteral("对不起,该单号(或流水号)不存在！"));
              Edit22->setText(receipt->totalBefore);
              Edit13->setText(receipt->totalAfter);
              Edit33->setText(receipt->totalUses);
              Edit34->setText(receipt->points);
              Edit24->setText(QStringLiteral("欢迎光临") + receipt->shop);
              return intakeReceiptReport(
                  t, *receipt,
                  {.family = family, .wideTitle = Edit24->text(), .remarkFilter = Edit32->text()});
            },
            {.has80mm = true});
}

void Tshouyi::MenuItem1Click() {
  // Emptying Edit32 means the reprint has no remark filter. A cancelled prompt and a blank answer
  // both end in the same message.
  Edit32->clear();
  const auto answer = app_.dialogs().input(this, QStringLiteral("请输入"),
                                           QStringLiteral("请输入营业单号(或流水号)          "), QString());
  const QString key = answer ? answer->trimmed() : QString();
  if (key.isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请输入需要补打印的小票的营业单号(或流水号)！"),
                           QStringLiteral("提示"), Icon::Error);
    return;
  }
  std::optional<long long> number;
  try {
    // The key may be either the order number or the serial. A database error ends the reprint
    // without a word.
    number = findIntakeOrder(app_.db(), key);
  } catch (const DbError&) {
    return;  // a reprint never disturbs the counter with a database fault
  }
  if (!number) {
    app_.dialogs().message(this, QStringLiteral("对不起,该单号(或流水号)不存在！"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  printReceipt(*number, ReceiptFamily::ByOrder);
}

}  // namespace yl
