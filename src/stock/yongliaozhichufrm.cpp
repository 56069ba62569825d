/*
 * Lets an operator take materials out of stock on a sheet of up to 200 lines and save them all as
 * one issue. A line gets its material in one of two ways. Clicking a 用料名称 cell opens the picker
 * overlay, filtered by that cell's text, and a double click copies the name, unit and stock into
 * the line remembered in pickerLine_. Typing a name instead looks up the unit and stock by that
 * name. Enter walks along the sheet and Esc closes the picker. On 保存 every line is checked and
 * every quantity parsed before issueMaterials writes them together, and success clears the sheet.
 */
#include "stock/yongliaozhichufrm.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/filter.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "platform/stringgrid.h"
#include "shell/procedures.h"
#include "stock/materials.h"

namespace yl {

int Tyongliaozhichu::gridRow(int line) {
  return line + StringGrid::kFixedRows - 1;
}

Tyongliaozhichu::Tyongliaozhichu(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tyongliaozhichu"));
  setWindowTitle(caption());
  resize(640, 600);
  auto* layout = new QVBoxLayout(this);

  AdvStringGrid1 = new StringGrid(this);
  AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
  AdvStringGrid1->setGridSize(ColumnCount, kLines);
  AdvStringGrid1->titleLabel()->hide();  // this grid has one title row: the column titles
  AdvStringGrid1->setColumnTitles({QStringLiteral("序号"), QStringLiteral("用料名称(鼠标单击)"),
                                   QStringLiteral("单位"), QStringLiteral("库存数量"),
                                   QStringLiteral("支出数量"), QStringLiteral("备注")});
  const int widths[] = {35, 195, 80, 80, 78, 100};
  for (int c = 0; c < ColumnCount; ++c) AdvStringGrid1->setColumnWidth(c, widths[c]);
  AdvStringGrid1->table()->verticalHeader()->setDefaultSectionSize(20);
  // Only the name, quantity and remark take typing; 单位 and 库存数量 are filled by the picker or by
  // nameTyped.
  AdvStringGrid1->setEditable([](int col) { return col == Name || col == Quantity || col == Remark; });
  AdvStringGrid1->setColumnFilter(Quantity, [](QWidget* e) { SignedDecimalKeyFilter::install(e); });
  // Watching the table's key presses lets eventFilter replace Enter's own behaviour with
  // enterInGrid.
  AdvStringGrid1->table()->installEventFilter(this);
  layout->addWidget(AdvStringGrid1, 1);

  auto* bottom = new QHBoxLayout();
  GroupBox1 = new QGroupBox(QStringLiteral("支出日期"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* dateLayout = new QHBoxLayout(GroupBox1);
  DateTimePicker1 = new QDateEdit(GroupBox1);
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setMinimumWidth(120);
  dateLayout->addWidget(DateTimePicker1);
  bottom->addWidget(GroupBox1);
  bottom->addStretch();
  BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton* b : {BitBtn1, BitBtn2}) {
    b->setMinimumSize(90, 34);
    bottom->addWidget(b);
  }
  layout->addLayout(bottom);

  // The picker lies over the grid, hidden until a 用料名称 cell is clicked.
  Panel1 = new QGroupBox(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  // The overlay gets an opaque background so the grid beneath does not show through it.
  Panel1->setAutoFillBackground(true);
  auto* picker = new QVBoxLayout(Panel1);
  DBGridEh1 = new DataGrid(Panel1);
  DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
  DBGridEh1->setColumns({
      GridColumn(QStringLiteral("用料名称"), QStringLiteral("用料名称"), 180),
      GridColumn(QStringLiteral("单位"), QStringLiteral("单位"), 70),
      GridColumn(QStringLiteral("数量"), QStringLiteral("库存数量"), 80),
  });
  DBGridEh1->setRowSelect(true);
  DBGridEh1->setHint(QStringLiteral("请双击选中的配件！"));
  picker->addWidget(DBGridEh1, 1);
  auto* filterRow = new QHBoxLayout();
  filterRow->addWidget(new QLabel(QStringLiteral("快速筛选(用料名称包含)"), Panel1));
  Edit1 = new QLineEdit(Panel1);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  filterRow->addWidget(Edit1, 1);
  BitBtn3 = new QPushButton(QStringLiteral("关闭"), Panel1);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  filterRow->addWidget(BitBtn3);
  picker->addLayout(filterRow);
  Panel1->hide();
  // Watching the picker's keys lets eventFilter close it on Esc.
  Panel1->installEventFilter(this);

  connect(BitBtn1, &QPushButton::clicked, this, &Tyongliaozhichu::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, Panel1, &QWidget::hide);
  connect(Edit1, &QLineEdit::textChanged, this, &Tyongliaozhichu::Edit1Change);
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tyongliaozhichu::DBGridEh1DblClick);
  // Turns the edited grid row back into a line; only an edit of the name triggers a lookup.
  connect(AdvStringGrid1, &StringGrid::cellEdited, this, [this](int col, int row) {
    if (col == Name) nameTyped(row - StringGrid::kFixedRows + 1);
  });
  // The table's zero-based row plus one is passed as the line, and AdvStringGrid1Click rejects
  // anything outside 1 to kLines.
  connect(AdvStringGrid1->table(), &QTableWidget::cellClicked, this,
          [this](int tableRow, int col) { AdvStringGrid1Click(col, tableRow + 1); });
  // Saves and deletes elsewhere change the stock the picker lists.
  app_.onChanged(this, {QStringLiteral("用料管理")}, [this] {
    // The picker is queried again with its filter only while it is open; a closed picker is loaded
    // afresh by showPicker the next time it opens.
    if (Panel1->isVisible()) listMaterials(Edit1->text());
  });
}

QString Tyongliaozhichu::cell(Column column, int line) const {
  return AdvStringGrid1->cells(column, gridRow(line));
}

void Tyongliaozhichu::setCell(Column column, int line, const QString& text) {
  AdvStringGrid1->setCells(column, gridRow(line), text);
}

int Tyongliaozhichu::currentLine() const {
  const int row = AdvStringGrid1->row();
  return row < StringGrid::kFixedRows ? 0 : row - StringGrid::kFixedRows + 1;
}

void Tyongliaozhichu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The reset below runs only when shownByProgram accepts this show event; otherwise the sheet
  // keeps what it had.
  if (!shownByProgram(this, e)) return;
  clearLines();
  Panel1->hide();
  DateTimePicker1->setDate(app_.clock().today());
  // Only the administrator may book an issue on another day.
  DateTimePicker1->setEnabled(app_.isAdministrator());
  AdvStringGrid1->setCurrent(Name, gridRow(1));
  AdvStringGrid1->setFocus();
}

void Tyongliaozhichu::clearLines() {
  AdvStringGrid1->clearLines();
}

void Tyongliaozhichu::AdvStringGrid1Click(int column, int line) {
  // Clicks on other columns, on title rows or past kLines do nothing, and pickerLine_ keeps its
  // previous value.
  if (column != Name || line < 1 || line > kLines) return;
  // DBGridEh1DblClick fills this line, not whichever cell is current at the time of the double
  // click.
  pickerLine_ = line;
  showPicker(cell(Name, line));
}

void Tyongliaozhichu::showPicker(const QString& text) {
  // Insets the picker 40 pixels left and right and 60 top and bottom within the grid's rectangle,
  // so a 600×500 grid gives a 520×380 picker.
  Panel1->setGeometry(AdvStringGrid1->geometry().adjusted(40, 60, -40, -60));
  Panel1->show();
  Panel1->raise();
  {
    // Clearing the filter could emit textChanged, and Edit1Change would then list every material
    // in a query the next line throws away at once. With the signal blocked, the list is filtered
    // by the clicked cell's text while the filter box starts empty.
    const QSignalBlocker block(Edit1);
    Edit1->clear();
  }
  listMaterials(text);
}

void Tyongliaozhichu::listMaterials(const QString& text) {
  const BoundQuery q = materialsByName(text);
  DBGridEh1->load(app_.db(), q.sql, q.values);
}

void Tyongliaozhichu::Edit1Change() {
  listMaterials(Edit1->text());
}

void Tyongliaozhichu::DBGridEh1DblClick() {
  // With no picker row selected, or with pickerLine_ still 0 because no line has opened the
  // picker, the sheet is left untouched.
  if (DBGridEh1->currentRow() < 0 || pickerLine_ < 1) return;
  setCell(Name, pickerLine_, DBGridEh1->value(QStringLiteral("用料名称")).toString());
  setCell(Unit, pickerLine_, DBGridEh1->value(QStringLiteral("单位")).toString());
  // The stock shown is the figure read when the picker list was loaded, formatted by numText.
  setCell(Stock, pickerLine_, numText(DBGridEh1->value(QStringLiteral("数量")).toDouble()));
  Panel1->hide();
  // The cursor moves to 支出数量, the next thing to type on that line.
  AdvStringGrid1->setCurrent(Quantity, gridRow(pickerLine_));
  AdvStringGrid1->setFocus();
}

void Tyongliaozhichu::nameTyped(int line) {
  // The unit and stock shown are never those of a material picked before the name was typed
  // over: the one material of that name fills them, else they stay empty and the save asks
  // for the line to be completed from the picker.
  QString unit, stock;
  try {
    const auto found = rows(app_.db(), materialsNamed(cell(Name, line).trimmed()));
    // Two materials of the same name give size 2 and leave both cells empty, just as no match
    // does.
    if (found.size() == 1) {
      unit = found.front().value(QStringLiteral("单位")).toString();
      stock = numText(found.front().value(QStringLiteral("数量")).toDouble());
    }
  } catch (const DbError&) {
    // Nothing shown: the line is completed from the picker.
  }
  setCell(Unit, line, unit);
  setCell(Stock, line, stock);
}

bool Tyongliaozhichu::eventFilter(QObject* watched, QEvent* event) {
  // Esc in the picker closes the picker (the window itself takes no Esc).
  if (watched == Panel1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Panel1->hide();
    AdvStringGrid1->setFocus();
    // Returning true ends the handling of this Esc here.
    return true;
  }
  if (watched == AdvStringGrid1->table() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      enterInGrid();
      // Returning true keeps the table from also acting on Enter, so enterInGrid alone decides
      // where the cursor goes.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Enter moves right along a line, from 备注 to the next line's 用料名称; on the last line it
// stays.
void Tyongliaozhichu::enterInGrid() {
  const int line = currentLine();
  const int col = AdvStringGrid1->col();
  // On a title row the cursor does not move.
  if (line < 1) return;
  if (col >= Number && col < Remark) {
    AdvStringGrid1->setCurrent(col + 1, gridRow(line));
  } else if (col == Remark && line < kLines) {
    AdvStringGrid1->setCurrent(Name, gridRow(line + 1));
  }
}

// Shows the error, then puts the cursor on the name of the offending line.
void Tyongliaozhichu::refuse(const QString& text, int line) {
  app_.dialogs().message(this, text, QStringLiteral("提示"), Icon::Error);
  AdvStringGrid1->setCurrent(Name, gridRow(line));
  AdvStringGrid1->setFocus();
}

void Tyongliaozhichu::BitBtn1Click() {
  // A line half filled refuses the whole issue.
  for (int line = 1; line <= kLines; ++line) {
    // 备注 and 库存数量 play no part here: a line holding only a remark passes this check and, having no
    // name, is skipped when the lines are collected.
    const bool name = !cell(Name, line).isEmpty();
    const bool unit = !cell(Unit, line).isEmpty();
    const bool quantity = !cell(Quantity, line).isEmpty();
    // A typed name with no match leaves 单位 empty, so that line is refused here even when it has a
    // quantity. A line with name, unit and quantity all empty counts as unused.
    if ((name || unit || quantity) && !(name && unit && quantity))
      return refuse(QStringLiteral("请将表格填写完整！"), line);
  }
  // The sheet is empty when none of its first twelve lines names a material, whatever lies
  // further down (as on the goods sale).
  bool named = false;
  for (int line = 1; line <= kSheetLines; ++line) named = named || !cell(Name, line).isEmpty();
  if (!named) {
    app_.dialogs().message(this, QStringLiteral("对不起！空表不能保存！"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  // Every quantity is parsed before anything is written.
  std::vector<IssueLine> lines;
  for (int line = 1; line <= kLines; ++line) {
    // By the check above, an unnamed line here has no unit or quantity either.
    if (cell(Name, line).isEmpty()) continue;
    // The first line whose quantity parseNumber cannot turn into a value stops the save, with the
    // cursor on that quantity, before anything is written.
    const auto quantity = parseNumber(cell(Quantity, line));
    if (!quantity) {
      app_.dialogs().message(
          this, QStringLiteral("第%1行的支出数量“%2”不是有效的数字！").arg(line).arg(cell(Quantity, line)),
          QStringLiteral("提示"), Icon::Error);
      AdvStringGrid1->setCurrent(Quantity, gridRow(line));
      AdvStringGrid1->setFocus();
      return;
    }
    // Carries the name and unit as shown, the parsed quantity and the remark. Blank lines are left
    // out, so the lines reach issueMaterials in sheet order without gaps.
    lines.push_back({cell(Name, line), cell(Unit, line), *quantity, cell(Remark, line)});
  }
  try {
    // The picked date is the day the issue is booked; the clock's current time and the operator go
    // with it in the same call.
    issueMaterials(app_.db(), lines, DateTimePicker1->date(), app_.clock().now(), app_.currentOperator());
  } catch (const DbError& e) {
    showError(app_.dialogs(), this, e.text());  // the grid stays for another try
    return;
  }
  // On success the sheet is cleared for the next issue; the date picker keeps its day.
  ShowInfoAutoClose(app_, this, QStringLiteral("用料支出保存成功！"));
  clearLines();
  AdvStringGrid1->setCurrent(Name, gridRow(1));
}

}  // namespace yl
