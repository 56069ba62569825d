/*
 * Provides the workshop transfer dialog. It lists items to send to the factory or to take back, by
 * receipt date or all of them, and on confirm sends or returns the ticked items inside one
 * transaction. The radio choice sets the mode and the confirm button's text and reloads the list
 * by the dates shown. Column widths are read from settings at each program showing and written on
 * every close. Once the commit is done, message and printing failures are ignored, and the list
 * reloads with the last kind of query.
 */
#include "counter/zhuanchufrm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "counter/factory.h"
#include "counter/tickedlist.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/radiogroup.h"
#include "platform/report.h"
#include "platform/showing.h"
#include "shell/printslip.h"

namespace yl {

namespace {

struct Column {
  const char* field;
  const char* title;
  const char* def;  // width on showing; null: not read, shown 0 wide
};

// The list's columns; their widths are kept under Z0 … Z16 by position.
const Column kColumns[] = {
    {"id", "编号", "40"},
    {"收衣单号", "收件单号", "80"},
    {"收衣日期", "收件日期", "85"},
    {"会员卡号", "会员卡号", "70"},
    {"顾客姓名", "顾客姓名", "60"},
    {"联系电话", "联系电话", "90"},
    {"服装类型", "物品名称", "120"},
    {"服装颜色", "颜色", "40"},
    {"品牌", "品牌", "60"},
    {"服务项目", "服务项目", "120"},
    {"备注", "备注(瑕疵)", "170"},
    {"附件", "附件", "60"},
    {"折前价格", "折前价格", nullptr},
    {"折扣", "折扣", nullptr},
    {"价格", "价格", nullptr},
    {"数量", "数量", "60"},
    {"总价格", "总价格", nullptr},
};

QString u(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

Tzhuanchu::Tzhuanchu(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tzhuanchu"));
  setWindowTitle(caption());
  resize(1000, 600);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout();
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->setTitle(QStringLiteral("请选择"));
  RadioGroup1->setColumns(2);
  RadioGroup1->setItems({QStringLiteral("送工厂处理 (转出)"), QStringLiteral("处理完毕 (返回)")});
  top->addWidget(RadioGroup1);

  auto* byDate = new QGroupBox(QStringLiteral("按收件日期查找"), this);
  byDate->setObjectName(QStringLiteral("GroupBox1"));
  auto* dates = new QHBoxLayout(byDate);
  DateTimePicker1 = dateBox(byDate, "DateTimePicker1");
  DateTimePicker2 = dateBox(byDate, "DateTimePicker2");
  BitBtn4 = tickButton(byDate, "BitBtn4", "查找");
  dates->addWidget(new QLabel(QStringLiteral("从"), byDate));
  dates->addWidget(DateTimePicker1);
  dates->addWidget(new QLabel(QStringLiteral("到"), byDate));
  dates->addWidget(DateTimePicker2);
  dates->addWidget(BitBtn4);
  top->addWidget(byDate);
  BitBtn3 = tickButton(this, "BitBtn3", "显示全部");
  top->addWidget(BitBtn3);
  top->addStretch();
  SpeedButton1 = tickButton(this, "SpeedButton1", "送工厂处理功能说明");
  SpeedButton1->setFlat(true);
  top->addWidget(SpeedButton1);
  layout->addLayout(top);

  GroupBox2 = new QGroupBox(QStringLiteral("请选择要送工厂处理/返回的物品"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* listBox = new QVBoxLayout(GroupBox2);
  DBAdvListView1 = new CheckListView(GroupBox2);
  DBAdvListView1->setObjectName(QStringLiteral("DBAdvListView1"));
  std::vector<CheckColumn> columns;
  for (const Column& c : kColumns)
    columns.push_back({u(c.field), u(c.title), c.def ? QString(u(c.def)).toInt() : 0});
  DBAdvListView1->setColumns(std::move(columns));
  // Headings sort by their text, ignoring letter case (编号 too: "10" before "9").
  sortByTextIgnoringCase(DBAdvListView1);
  // A click anywhere in a row toggles its tick.
  DBAdvListView1->setRowClickTicks(true);
  listBox->addWidget(DBAdvListView1);
  layout->addWidget(GroupBox2, 1);

  auto* bottom = new QHBoxLayout();
  bottom->addStretch();
  BitBtn1 = tickButton(this, "BitBtn1", "确定送工厂");
  BitBtn2 = tickButton(this, "BitBtn2", "退出");
  bottom->addWidget(BitBtn1);
  bottom->addWidget(BitBtn2);
  layout->addLayout(bottom);

  connect(BitBtn4, &QPushButton::clicked, this, &Tzhuanchu::BitBtn4Click);
  connect(BitBtn3, &QPushButton::clicked, this, &Tzhuanchu::BitBtn3Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tzhuanchu::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton1, &QPushButton::clicked, this, &Tzhuanchu::SpeedButton1Click);
  connect(RadioGroup1, &RadioGroup::itemIndexChanged, this, &Tzhuanchu::RadioGroup1Click);
  // Each click on the select-all box is stored under TransferSelectAll. applySelectAll reads it
  // back after every load.
  rememberSelectAll(app_, DBAdvListView1, keys::TransferSelectAll);
}

// Index 1 is the return choice. Any other index, including no choice, means sending.
bool Tzhuanchu::returnMode() const {
  return RadioGroup1->itemIndex() == 1;
}

void Tzhuanchu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  readWidths();
  const QDate today = app_.clock().today();
  // showing_ stops RadioGroup1Click from running its own query while the mode is reset. Without it
  // the list would first load with the old dates, before BitBtn4Click below runs with today's
  // dates.
  showing_ = true;
  RadioGroup1->setItemIndex(0);
  showing_ = false;
  BitBtn1->setText(QStringLiteral("确定送工厂"));
  DateTimePicker1->setDate(today);
  DateTimePicker2->setDate(today);
  BitBtn4Click();
}

// Widths are saved on every close that goes through done: the 退出 button, accept or reject.
void Tzhuanchu::done(int r) {
  writeWidths();
  QDialog::done(r);
}

void Tzhuanchu::readWidths() {
  Settings s = app_.settings();
  for (int i = 0; i < int(std::size(kColumns)); ++i) {
    int w = 0;
    // Columns with a null default are never read, so they stay 0 wide whatever was saved, although
    // writeWidths saves every column.
    if (kColumns[i].def) {
      QString text = u(kColumns[i].def);
      try {
        // If the setting cannot be read, the default text is kept.
        text = s.read(keys::TransferColumnWidth.at(i), text);
      } catch (...) {
      }
      // A saved text that is not a whole number falls back to the default; for example, a saved
      // "abc" for 收件单号 gives 80.
      w = int(parseInteger(text).value_or(QString(u(kColumns[i].def)).toInt()));
    }
    DBAdvListView1->view()->setColumnWidth(i, w);
  }
}

void Tzhuanchu::writeWidths() {
  std::vector<std::pair<keys::Key, QString>> values;
  for (int i = 0; i < int(std::size(kColumns)); ++i)
    values.emplace_back(keys::TransferColumnWidth.at(i),
                        QString::number(DBAdvListView1->view()->columnWidth(i)));
  try {
    app_.settings().write(values);
  } catch (...) {
    // Widths that cannot be kept are only lost for the next showing.
  }
}

void Tzhuanchu::RadioGroup1Click() {
  BitBtn1->setText(returnMode() ? QStringLiteral("确定返回") : QStringLiteral("确定送工厂"));
  // A mode change reloads by the dates shown, even when the list was last showing everything.
  if (!showing_) BitBtn4Click();
}

void Tzhuanchu::BitBtn4Click() {
  runQuery(true);
}

void Tzhuanchu::BitBtn3Click() {
  runQuery(false);
}

void Tzhuanchu::runQuery(bool byDate) {
  // The kind of query is remembered so that the reload after a confirm repeats it.
  lastByDate_ = byDate;
  const BoundQuery list = byDate
                              ? factoryItems(returnMode(), DateTimePicker1->date(), DateTimePicker2->date())
                              : factoryItems(returnMode());
  DBAdvListView1->load(app_.db(), list.sql, list.values);
  // The ticks are reset after every load, whatever the operator had ticked before.
  applySelectAll(app_, DBAdvListView1, keys::TransferSelectAll);
}

void Tzhuanchu::SpeedButton1Click() {
  app_.dialogs().message(this,
                         QStringLiteral("如果您要把物品送到工厂处理后，然后返回交付给顾客的话，可以使用本功能"
                                        "；如果你的全部物品都在本店处理，"
                                        "那你不用使用本功能！没有送工厂处理的物品可以直接付件，送工厂处理的物"
                                        "品必须做“返回”操作才可以付件！"),
                         QStringLiteral("说明"), Icon::Information);
}

void Tzhuanchu::BitBtn1Click() {
  // The switches are read before the question is asked; only the sending path uses them.
  const TransferSwitches on = readTransferSwitches(app_.settings());
  if (!app_.dialogs().okCancel(this, QStringLiteral("请再次核对！核对无误了吗？该操作不可恢复！请仔细核对！"),
                               QStringLiteral("提示"), Icon::Question))
    return;
  std::vector<TransferItem> items;
  std::vector<int> ids;
  const CheckListView* list = DBAdvListView1;
  // Only ticked rows are taken. 数量 comes from the cell's shown text, and the other fields from the
  // row's values.
  for (int r = 0; r < list->rowCount(); ++r) {
    if (!list->isChecked(r)) continue;
    auto text = [&](const char* field) { return list->value(r, u(field)).toString(); };
    TransferItem item{list->value(r, QStringLiteral("id")).toInt(),
                      text("服装类型"),
                      text("服务项目"),
                      text("会员卡号"),
                      text("顾客姓名"),
                      text("服装颜色"),
                      text("品牌"),
                      text("备注"),
                      text("附件"),
                      list->text(r, QStringLiteral("数量"))};
    ids.push_back(item.id);
    items.push_back(std::move(item));
  }
  // With nothing ticked, nothing is written.
  if (items.empty()) {
    app_.dialogs().message(
        this,
        QStringLiteral("对不起！您没有选择任何要送工厂或返回的物品，因此无法保存，请把要送工厂或返回的"
                       "物品前的勾选选中，然后进行送工厂或返回操作！"),
        QStringLiteral("提示"), Icon::Error);
    return;
  }
  const bool back = returnMode();
  QString batch;
  try {
    // Both directions run in one transaction, so all the ticked items move or none do. The commit
    // is reached only after the call returns.
    Transaction tx(app_.db());
    if (back)
      returnFromFactory(app_, tx, ids);
    else
      batch = sendToFactory(app_, tx, items, on);
    tx.commit();
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  try {
    if (back) {
      app_.dialogs().message(this, QStringLiteral("物品返回成功！返回后的物品可以付件给顾客。"),
                             QStringLiteral("提示"), Icon::Information);
    } else if (app_.dialogs().yesNo(
                   this, QStringLiteral("物品送工厂操作成功！打印小票吗？点“是”打印；点“否”不打印！"),
                   QStringLiteral("询问"), Icon::Question)) {
      // The slip is built by transferNote from the saved batch, and an 80 mm layout is allowed.
      PrintSlip(app_, [&](const SlipTemplate& t) { return transferNote(app_, t, batch); }, {.has80mm = true});
    }
  } catch (...) {
    // The batch is saved; what follows the commit never undoes it.
  }
  try {
    // The reload repeats the last kind of query. If it fails, the error is shown, and the saved
    // batch stands.
    runQuery(lastByDate_);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
  }
}

}  // namespace yl
