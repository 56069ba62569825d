/*
 * Builds the arrears settlement dialog: a date range and one field condition pick unpaid order
 * lines into a tickable list, the ticked lines are summed into the owed label, and an ArrearsPanel
 * over the list collects them. Hooks hand the panel the ticked lines and the settlement date, and
 * after a collection the list is replaced by the noUnpaidLines() rows with the label reset to 0.
 * Widths of the kept columns are read from settings on each program-driven show and written back
 * in done. Each such show also resets the dates to today and runs the search with both "show all"
 * boxes ticked.
 */
#include "counter/qiankuanjiezhangfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/numbers.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "counter/arrears.h"
#include "counter/arrearspanel.h"
#include "counter/tickedlist.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/showing.h"

namespace yl {

namespace {

// Field names and titles are non-ASCII literals, so they go through fromUtf8 before reaching the
// list.
QString u(const char* s) {
  return QString::fromUtf8(s);
}

// A column's stored width key is keys::ArrearsColumnWidth.at(i), where i is its index in kColumns.
// Reordering or inserting entries therefore shifts which stored width each column receives.
struct Column {
  const char* field;
  const char* title;
  bool kept;  // its width is kept under q<column>
  int width;
};

// The list's columns; 折后价/次数 and 总价格/总次数 read uses on a count card's lines.
const Column kColumns[] = {
    {"id", "编号", true, 50},
    {"收衣单号", "单号", true, 90},
    {"会员卡号", "卡号", true, 80},
    {"顾客姓名", "姓名", true, 60},
    {"联系电话", "联系电话", true, 90},
    {"服装类型", "服务项目", true, 90},
    {"服装颜色", "颜色", false, 0},
    {"品牌", "品牌", false, 0},
    {"服务项目", "服务项目(no)", false, 0},
    {"折前价格", "折前价", true, 50},
    {"折扣", "折扣", true, 40},
    {"折后价次数", "折后价/次数", true, 80},
    {"数量", "数量", true, 40},
    {"总价格次数", "总价格/总次数", true, 90},
    {"收衣日期", "营业日期", true, 95},
    {"收衣时间", "营业时间", true, 80},
    {"付款情况", "付款情况", true, 75},
    {"备注", "备注", true, 122},
    {"付款卡号", "付款卡号", false, 0},
    {"付款姓名", "付款姓名", false, 0},
    {"会员类型", "会员类型", false, 0},
};

}  // namespace

Tqiankuanjiezhang::Tqiankuanjiezhang(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tqiankuanjiezhang"));
  setWindowTitle(caption());
  resize(1000, 620);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout();
  auto* dates = new QGroupBox(QStringLiteral("营业日期"), this);
  dates->setObjectName(QStringLiteral("GroupBox1"));
  auto* dl = new QHBoxLayout(dates);
  DateTimePicker1 = dateBox(dates, "DateTimePicker1");
  DateTimePicker2 = dateBox(dates, "DateTimePicker2");
  CheckBox2 = new QCheckBox(QStringLiteral("显示全部日期"), dates);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  dl->addWidget(new QLabel(QStringLiteral("从"), dates));
  dl->addWidget(DateTimePicker1);
  dl->addWidget(new QLabel(QStringLiteral("到"), dates));
  dl->addWidget(DateTimePicker2);
  dl->addWidget(CheckBox2);
  top->addWidget(dates);

  auto* other = new QGroupBox(QStringLiteral("其他条件"), this);
  other->setObjectName(QStringLiteral("GroupBox2"));
  auto* ol = new QHBoxLayout(other);
  ComboBox1 = new QComboBox(other);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  Edit1 = new QLineEdit(other);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  CheckBox3 = new QCheckBox(QStringLiteral("显示全部其他条件"), other);
  CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
  ol->addWidget(ComboBox1);
  ol->addWidget(new QLabel(QStringLiteral("="), other));
  ol->addWidget(Edit1);
  ol->addWidget(CheckBox3);
  top->addWidget(other);
  BitBtn1 = tickButton(this, "BitBtn1", "查询欠款信息");
  top->addWidget(BitBtn1);
  top->addStretch();
  layout->addLayout(top);

  auto* owed = new QHBoxLayout();
  owed->addWidget(new QLabel(QStringLiteral("注意：需要补收的欠款金额/次数为："), this));
  Label3 = new QLabel(QStringLiteral("0"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Label3->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  owed->addWidget(Label3);
  owed->addStretch();
  owed->addWidget(new QLabel(QStringLiteral("结账日期"), this));
  DateTimePicker3 = dateBox(this, "DateTimePicker3");
  owed->addWidget(DateTimePicker3);
  layout->addLayout(owed);

  ListView1 = new CheckListView(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  std::vector<CheckColumn> columns;
  // The kept flag is not passed to the list; only readWidths and writeWidths use it.
  for (const Column& c : kColumns) columns.push_back({u(c.field), u(c.title), c.width});
  ListView1->setColumns(std::move(columns));
  sortByTextIgnoringCase(ListView1);
  layout->addWidget(ListView1, 1);

  auto* bottom = new QHBoxLayout();
  bottom->addStretch();
  BitBtn2 = tickButton(this, "BitBtn2", "补收欠款");
  BitBtn3 = tickButton(this, "BitBtn3", "退出");
  bottom->addWidget(BitBtn2);
  bottom->addWidget(BitBtn3);
  layout->addLayout(bottom);

  ArrearsPanel::Hooks hooks;
  // Walks every row rather than a ticked-row list and builds one ArrearsLine per ticked row. Its
  // last member is true only when 付款情况 is exactly "未付款".
  hooks.ticked = [this] {
    std::vector<ArrearsLine> lines;
    for (int r = 0; r < ListView1->rowCount(); ++r) {
      if (!ListView1->isChecked(r)) continue;
      auto text = [&](const char* f) { return ListView1->value(r, u(f)).toString(); };
      lines.push_back({ListView1->value(r, QStringLiteral("id")).toInt(), text("收衣单号"), text("会员卡号"),
                       text("顾客姓名"), text("会员类型"),
                       ListView1->value(r, QStringLiteral("总价格次数")).toDouble(),
                       text("付款情况") == QStringLiteral("未付款")});
    }
    return lines;
  };
  hooks.date = [this] { return DateTimePicker3->date(); };
  // The selection and payer arguments are ignored here. The search is not re-run; the list is
  // loaded with noUnpaidLines() instead.
  hooks.collected = [this](const ArrearsSelection&, const QString&, const QString&) {
    const BoundQuery none = noUnpaidLines();
    ListView1->load(app_.db(), none.sql, none.values);
    Label3->setText(QStringLiteral("0"));
  };
  // The panel is a child of the dialog outside the layout, so it floats at the geometry placePanel
  // gives it.
  Panel = new ArrearsPanel(app, ArrearsHost::Settlement, std::move(hooks), this);

  connect(BitBtn1, &QPushButton::clicked, this, &Tqiankuanjiezhang::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &Tqiankuanjiezhang::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  // Every tick change recomputes the whole sum in ListView1Click.
  connect(ListView1, &CheckListView::checkedChanged, this, &Tqiankuanjiezhang::ListView1Click);
  // Pairs with applySelectAll under the same key in BitBtn1Click.
  rememberSelectAll(app_, ListView1, keys::ArrearsSelectAll);
}

void Tqiankuanjiezhang::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The reset below runs only when shownByProgram accepts the event; any other show keeps the
  // operator's dates, condition and list.
  if (!shownByProgram(this, e)) return;
  readWidths();
  const QDate today = app_.clock().today();
  DateTimePicker1->setDate(today);
  DateTimePicker2->setDate(today);
  DateTimePicker3->setDate(today);
  Panel->hide();
  Label3->setText(QStringLiteral("0"));
  ComboBox1->clear();
  ComboBox1->addItems({QStringLiteral("会员类型"), QStringLiteral("会员卡号"), QStringLiteral("顾客姓名"),
                       QStringLiteral("联系电话"), QStringLiteral("收件单号")});
  // Index 1 makes 会员卡号 the field offered first.
  ComboBox1->setCurrentIndex(1);
  Edit1->clear();
  // With both boxes ticked, the BitBtn1Click below skips the field condition and the date range.
  CheckBox2->setChecked(true);
  CheckBox3->setChecked(true);
  placePanel();
  BitBtn1Click();
}

// Re-places the panel so it follows the list's new geometry.
void Tqiankuanjiezhang::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  placePanel();
}

// The panel stands over the right-hand part of the list.
void Tqiankuanjiezhang::placePanel() {
  // For example, a list whose right edge is at 900 and a 340-wide panel give x = 900 - 340 - 20 =
  // 540. In a 300-wide dialog the upper bound max(0, -40) is 0, so x becomes 0. y starts 50 below
  // the list top and is clamped so the panel's bottom stays inside the dialog.
  const QRect list = ListView1->geometry();
  const QSize want = Panel->sizeHint().expandedTo(QSize(340, 0));
  const int x = std::clamp(list.right() - want.width() - 20, 0, std::max(0, width() - want.width()));
  const int y = std::clamp(list.top() + 50, 0, std::max(0, height() - want.height()));
  Panel->setGeometry(x, y, want.width(), want.height());
}

// done runs for 退出 (reject) as well as accept, so widths are saved however the dialog ends through
// done.
void Tqiankuanjiezhang::done(int r) {
  writeWidths();
  QDialog::done(r);
}

// Each column starts at its default width and non-kept columns keep theirs, which is 0. A kept
// column takes its stored value. A stored text that does not parse falls back to the default
// through value_or, and a throw from reading keeps the default too.
void Tqiankuanjiezhang::readWidths() {
  const Settings s = app_.settings();
  for (int i = 0; i < int(std::size(kColumns)); ++i) {
    int w = kColumns[i].width;
    if (kColumns[i].kept) {
      try {
        w = int(parseInteger(s.read(keys::ArrearsColumnWidth.at(i), QString::number(w))).value_or(w));
      } catch (...) {
      }
    }
    ListView1->view()->setColumnWidth(i, w);
  }
}

// All kept widths go out in one settings write.
void Tqiankuanjiezhang::writeWidths() {
  std::vector<std::pair<keys::Key, QString>> values;
  for (int i = 0; i < int(std::size(kColumns)); ++i)
    if (kColumns[i].kept)
      values.emplace_back(keys::ArrearsColumnWidth.at(i), QString::number(ListView1->view()->columnWidth(i)));
  try {
    app_.settings().write(values);
  } catch (...) {
    // Widths that cannot be kept are only lost for the next opening.
  }
}

std::optional<std::pair<QString, QVariant>> Tqiankuanjiezhang::fieldCondition() {
  const QString field = ComboBox1->currentText();
  // The combo says 收件单号, but the column is 收衣单号. The trimmed text must parse as an integer: " 123
  // " gives 123, while "12a" shows the error and gives none.
  if (field == QStringLiteral("收件单号")) {
    const auto number = parseInteger(Edit1->text().trimmed());
    if (!number) {
      showError(app_.dialogs(), this, QStringLiteral("收件单号只能是数字！"));
      return std::nullopt;
    }
    return std::make_pair(QStringLiteral("收衣单号"), QVariant(*number));
  }
  // The typed field must name a column of the order lines; the column's own name goes into
  // the statement, never the typed text.
  const QSqlRecord columns = app_.db().record(QStringLiteral("收衣明细"));
  // The comparison is case-insensitive against the trimmed field text, and rid is never accepted.
  // The value compared is the untrimmed Edit1 text.
  for (int i = 0; i < columns.count(); ++i) {
    const QString name = columns.fieldName(i);
    if (name.compare(field.trimmed(), Qt::CaseInsensitive) == 0 && name != QStringLiteral("rid"))
      return std::make_pair(name, QVariant(Edit1->text()));
  }
  showError(app_.dialogs(), this, QStringLiteral("没有“%1”这一项，请从列表中选择检索条件！").arg(field));
  return std::nullopt;
}

void Tqiankuanjiezhang::BitBtn1Click() {
  // An empty value matters only when the field condition is used.
  if (!CheckBox3->isChecked() && Edit1->text().isEmpty()) {
    app_.dialogs().message(this, QStringLiteral("请输入检索信息后再进行检索！"), QStringLiteral("提示"),
                           Icon::Error);
    Edit1->setFocus();
    return;
  }
  // When all conditions are shown, this stays an empty field name with a null QVariant, and that
  // pair is what unpaidLines receives.
  std::pair<QString, QVariant> condition;
  if (!CheckBox3->isChecked()) {
    const auto chosen = fieldCondition();
    if (!chosen) return;
    condition = *chosen;
  }
  const bool allDates = CheckBox2->isChecked();
  const BoundQuery list =
      unpaidLines(condition.first, condition.second, allDates ? QDate() : DateTimePicker1->date(),
                  allDates ? QDate() : DateTimePicker2->date());
  try {
    ListView1->load(app_.db(), list.sql, list.values);
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());
    return;
  }
  // Ticking the lines (or none) sums them into the owed label (checkedChanged): the
  // thousands of lines of the opening list are summed once.
  applySelectAll(app_, ListView1, keys::ArrearsSelectAll);
}

// For example, ticked lines of 12.5 and 3.25 give 15.75. Each partial sum passes through
// shortestNumber, and each line first goes through cardFigure with its member type's count flag.
// The panel is then told to refresh its owed figure.
void Tqiankuanjiezhang::ListView1Click() {
  double owed = 0;
  for (int r = 0; r < ListView1->rowCount(); ++r)
    // Each line's own figure: money to the fen, a count card's uses with their decimals.
    if (ListView1->isChecked(r))
      owed = shortestNumber(
          owed + cardFigure(ListView1->value(r, QStringLiteral("总价格次数")).toDouble(),
                            isCountType(ListView1->value(r, QStringLiteral("会员类型")).toString())));
  Label3->setText(numText(owed));
  Panel->showOwed();
}

void Tqiankuanjiezhang::BitBtn2Click() {
  // Opening can change the panel's size hint, so it is placed again afterwards.
  Panel->openPanel();
  placePanel();
}

}  // namespace yl
