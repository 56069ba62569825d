/*
 * Builds the small widgets and checks the goods windows share: named buttons and pop-up actions, a
 * right-aligned label, field and unit grid row, a focus-out hook, number fields with a key filter,
 * the parsing of cost, price and quantity into a StockEntry, and the three-question delete
 * confirmation. The leave hook is an event filter parented to its field, so it lives and dies with
 * that field. readStockNumbers and ConfirmGoodsDelete both stop at the first refusal or Cancel and
 * give false.
 */
#include "stock/goodsui.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/moneyfield.h"
#include "shell/procedures.h"
#include "stock/goods.h"

namespace yl {

namespace {

// Its QObject parent is the field, so the filter is deleted with the field that installed it.
class LeaveFilter : public QObject {
 public:
  LeaveFilter(QWidget* field, std::function<void()> handler) : QObject(field), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Another window coming forward (a message box, a pop-up) is no leaving of the field.
    if (e->type() == QEvent::FocusOut) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
      // Tabbing away or clicking another control of the same window runs the handler; focus lost
      // to another window or a pop-up does not.
      if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) handler_();
    }
    // False lets the focus-out reach the field as usual; the filter only watches.
    return false;
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

QPushButton* goodsButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setMinimumHeight(28);
  return b;
}

QAction* goodsMenuItem(QMenu* menu, const char* name, const QString& text) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QString::fromLatin1(name));
  return a;
}

void addFieldRow(QGridLayout* grid, const QString& label, QWidget* field, const QString& unit) {
  // The next row is the grid's row count, so rows appear in call order; column 2 gets a unit label
  // only when a unit is given.
  const int row = grid->rowCount();
  auto* l = new QLabel(label, grid->parentWidget());
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(l, row, 0);
  grid->addWidget(field, row, 1);
  if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, grid->parentWidget()), row, 2);
}

void onLeave(QWidget* field, std::function<void()> handler) {
  field->installEventFilter(new LeaveFilter(field, std::move(handler)));
}

QLineEdit* goodsNumberEdit(QWidget* parent, const char* name) {
  QLineEdit* e = namedEdit(parent, name);
  SignedDecimalKeyFilter::install(e);
  return e;
}

bool readStockNumbers(App& app, QWidget* owner, QLineEdit* cost, QLineEdit* price, QLineEdit* quantity,
                      StockEntry* entry) {
  struct Field {
    QLineEdit* edit;
    const char* label;
    double* out;
    bool money;
  };
  const auto refuse = [&](QLineEdit* edit, const QString& text) {
    app.dialogs().message(owner, text, QStringLiteral("提示"), Icon::Error);
    edit->setFocus();
    return false;
  };
  for (const Field& f : {Field{cost, "进价", &entry->cost, true}, Field{price, "售价", &entry->price, true},
                         Field{quantity, "入库数量", &entry->quantity, false}}) {
    // A missing field, such as no quantity box, is skipped and its value in `entry` stays as it
    // was.
    if (!f.edit) continue;
    f.edit->setText(f.edit->text().trimmed());
    // Prices are money, read to the fen (the box then shows the figure); a quantity is not.
    const auto n = f.edit->text().isEmpty() ? std::optional<double>(0)
                   : f.money                ? readMoney(f.edit)
                                            : parseNumber(f.edit->text());
    // The loop stops at the first bad field; fields before it have already been written into
    // `entry`.
    if (!n) return refuse(f.edit, QString::fromUtf8(f.label) + QStringLiteral("只能填写数字！"));
    *f.out = *n;
  }
  // The journal's totals are the prices times the quantity: none may leave the bound either.
  if (quantity &&
      (!inNumberRange(entry->cost * entry->quantity) || !inNumberRange(entry->price * entry->quantity)))
    return refuse(quantity, QStringLiteral("入库数量太大，总进价或总售价超出范围！"));
  // Without a quantity field the totals are not checked, since no quantity was read.
  return true;
}

bool ConfirmGoodsDelete(App& app, QWidget* owner, const QString& question, const QString& repeated) {
  // Index 0 is the question as given; indexes 1 and 2 put the repeated text behind the second and
  // third prefixes, and each pairs with the title of the same index.
  const QStringList texts = {question, kPreventPrefixes.second + repeated, kPreventPrefixes.third + repeated};
  const QStringList titles = {QStringLiteral("提示"), QStringLiteral("再次核对"),
                              QStringLiteral("第三次核对")};
  // Each box needs OK to reach the next; true only after three OKs.
  for (int i = 0; i < 3; ++i)
    if (!app.dialogs().okCancel(owner, texts[i], titles[i], Icon::Question)) return false;
  return true;
}

}  // namespace yl
