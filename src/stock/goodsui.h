#pragma once
// Small pieces the goods windows share: named buttons and pop-up items, a labelled field row,
// the handler run when the operator leaves a field, and the three questions before a
// journal row of the goods is deleted.
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace yl {

class App;
struct StockEntry;

// A price or quantity field of the goods editors, named as given: only digits, ".", "-" and
// Backspace are typed.
QLineEdit* goodsNumberEdit(QWidget* parent, const char* name);

// Parses 进价, 售价 (money, to the fen) and (when given) 入库数量 into `entry`; an empty field
// counts as 0. A text that is no number, or a quantity whose totals leave the program's bound,
// is refused with a box naming the field, which gets the focus.
bool readStockNumbers(App& app, QWidget* owner, QLineEdit* cost, QLineEdit* price, QLineEdit* quantity,
                      StockEntry* entry);

QPushButton* goodsButton(QWidget* parent, const char* name, const QString& text);
QAction* goodsMenuItem(QMenu* menu, const char* name, const QString& text);

// Puts `label`, `field` and an optional unit text ("元") into the next row of `grid`.
void addFieldRow(QGridLayout* grid, const QString& label, QWidget* field, const QString& unit = QString());

// Runs `handler` each time `field` loses the keyboard focus.
void onLeave(QWidget* field, std::function<void()> handler);

// "确实删除…" titled "提示", then the repeated question (with 要) behind "为了防止错误操作，第二次进行核对："
// titled "再次核对" and "…第三次进行核对：" titled "第三次核对"; any Cancel ends it.
bool ConfirmGoodsDelete(App& app, QWidget* owner, const QString& question, const QString& repeated);

}  // namespace yl
