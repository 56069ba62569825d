/*
 * Builds the grid from a title label above a QTableWidget that holds only the line rows. Rows 0
 * and 1 map onto the label and the horizontal header, so the row numbers the public methods take
 * and give are kFixedRows more than the table's own. StringGridTable lets an edit start only where
 * isEditable allows and passes mouse presses to the grid. StringGridDelegate makes a list or line
 * editor from dropDowns_ and filters_. Every change in an editor goes through editorChanged, which
 * writes the cell at once and emits cellEdited; Esc writes back the text saved on the editor when
 * it opened.
 */
#include "platform/stringgrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace yl {

// The edit override refuses invalid indexes and columns that isEditable rejects, whatever the
// trigger. The using-declaration keeps the public one-argument edit callable, which the override
// would otherwise hide.
class StringGridTable : public QTableWidget {
 public:
  explicit StringGridTable(StringGrid* grid) : QTableWidget(grid), grid_(grid) {}
  using QTableWidget::edit;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    if (!index.isValid() || !grid_->isEditable(index.column())) return false;
    return QTableWidget::edit(index, trigger, event);
  }
  // A right click never reaches QTableWidget, so it starts no edit; the current cell moves only
  // through rightClick.
  void mousePressEvent(QMouseEvent* e) override {
    emit grid_->pressed();
    if (e->button() == Qt::RightButton) {
      grid_->rightClick(e->position().toPoint());
      return;
    }
    QTableWidget::mousePressEvent(e);
  }

 private:
  StringGrid* grid_;
};

namespace {
// Names the dynamic property that holds row, column and text as an editor opens; the closeEditor
// handler reads it back.
const char* const kBefore = "textBeforeEdit";
}  // namespace

class StringGridDelegate : public QStyledItemDelegate {
 public:
  explicit StringGridDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // The list's entries are asked for at each opening (an empty function gives an empty list). Row
  // and column are captured when the editor is made, so every change goes to the cell it was
  // opened on.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const int col = index.column();
    const int row = index.row();
    auto it = grid_->dropDowns_.find(col);
    if (it != grid_->dropDowns_.end()) {
      auto* combo = new QComboBox(parent);
      combo->addItems(it->second ? it->second() : QStringList());
      QObject::connect(combo, &QComboBox::currentTextChanged, grid_,
                       [g = grid_, row, col](const QString& t) { g->editorChanged(row, col, t); });
      return combo;
    }
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFrame(false);
    auto f = grid_->filters_.find(col);
    if (f != grid_->filters_.end() && f->second) f->second(edit);
    QObject::connect(edit, &QLineEdit::textEdited, grid_,
                     [g = grid_, row, col](const QString& t) { g->editorChanged(row, col, t); });
    // What Esc puts back (the cell follows every keystroke).
    edit->setProperty(kBefore, QVariantList{row, col, index.data().toString()});
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data().toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      if (combo->currentText() == text) return;
      // Blocking signals keeps this programmatic choice from reaching editorChanged and emitting
      // cellEdited; a text not in the list gives index -1 and an empty selection.
      const QSignalBlocker block(combo);
      combo->setCurrentIndex(combo->findText(text));
      return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      // The cell follows the editor on every keystroke; writing the same text back would
      // move the caret.
      if (edit->text() != text) edit->setText(text);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  // A list commits its current text; a line editor takes the default path and writes the text the
  // cell already holds.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentText());
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  StringGrid* grid_;
};

StringGrid::StringGrid(QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("title"));
  title_->setAlignment(Qt::AlignCenter);
  title_->setFixedHeight(30);
  QFont f(QStringLiteral("黑体"));
  f.setPointSize(20);
  title_->setFont(f);
  QPalette pal = title_->palette();
  pal.setColor(QPalette::WindowText, Qt::blue);
  title_->setPalette(pal);
  layout->addWidget(title_);

  table_ = new StringGridTable(this);
  table_->setObjectName(QStringLiteral("cells"));
  auto* delegate = new StringGridDelegate(this);
  table_->setItemDelegate(delegate);
  // Esc undoes the edit: the cell, which followed every keystroke, gets its text back.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
            // Only Esc (RevertModelCache) on an editor carrying three saved values reverts, so
            // list editors, which have no such property, are not reverted. Example: the cell held
            // "12", typing made it "125", and Esc calls editorChanged with "12", which also emits
            // cellEdited.
            const QVariantList before = editor ? editor->property(kBefore).toList() : QVariantList();
            if (hint != QAbstractItemDelegate::RevertModelCache || before.size() != 3) return;
            const int row = before[0].toInt();
            const int col = before[1].toInt();
            const QString text = before[2].toString();
            const QTableWidgetItem* it = table_->item(row, col);
            if ((it ? it->text() : QString()) != text) editorChanged(row, col, text);
          });
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(22);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  layout->addWidget(table_, 1);
  setFocusProxy(table_);
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    // Table row 0 is reported as grid row 2; a row or column of -1 means no current cell, and
    // nothing is emitted.
    if (r >= 0 && c >= 0) emit cellSelected(c, r + kFixedRows);
  });
}

StringGrid::~StringGrid() = default;

QTableWidget* StringGrid::table() const {
  return table_;
}

void StringGrid::setGridSize(int columns, int lineRows) {
  table_->setColumnCount(columns);
  table_->setRowCount(lineRows);
  // Writes 1…lineRows into column 0 of the rows.
  renumber(0);
}

int StringGrid::columnCount() const {
  return table_->columnCount();
}
int StringGrid::rowCount() const {
  return table_->rowCount() + kFixedRows;
}

void StringGrid::setTitle(const QString& text) {
  title_->setText(text);
}

void StringGrid::setColumnTitles(const QStringList& titles) {
  table_->setHorizontalHeaderLabels(titles);
}

void StringGrid::setColumnWidth(int col, int width) {
  table_->setColumnWidth(col, width);
  // A width of 0 or less hides the column, and columnWidth then reports 0.
  table_->setColumnHidden(col, width <= 0);
}

int StringGrid::columnWidth(int col) const {
  return table_->isColumnHidden(col) ? 0 : table_->columnWidth(col);
}

QString StringGrid::cells(int col, int row) const {
  // Row 0 is the title and row 1 the column title; a line cell without an item reads as empty.
  if (row == 0) return title_->text();
  if (row == 1) {
    const QTableWidgetItem* h = table_->horizontalHeaderItem(col);
    return h ? h->text() : QString();
  }
  const QTableWidgetItem* it = table_->item(row - kFixedRows, col);
  return it ? it->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString& text) {
  // The fixed rows cannot be written here. An empty text makes no new item, and items in column 0
  // lack ItemIsEditable.
  if (row < kFixedRows) return;
  const int r = row - kFixedRows;
  QTableWidgetItem* it = table_->item(r, col);
  if (!it) {
    if (text.isEmpty()) return;
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    if (col == 0) it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    table_->setItem(r, col, it);
  }
  if (it->text() != text) it->setText(text);
}

void StringGrid::renumber(int fromTableRow) {
  // Table row r shows r + 1; renumbering from table row 3 writes "4" onward.
  for (int r = fromTableRow; r < table_->rowCount(); ++r) setCells(0, r + kFixedRows, QString::number(r + 1));
}

void StringGrid::removeLine(int row) {
  // Removing grid row 5 drops table row 3, appends an empty row at the end and renumbers from row
  // 3, so the row count stays the same and the numbers stay in sequence.
  const int r = row - kFixedRows;
  if (r < 0 || r >= table_->rowCount()) return;
  table_->removeRow(r);
  table_->insertRow(table_->rowCount());
  renumber(r);
}

void StringGrid::clearLines() {
  // Column 0 keeps its numbers; items stay in place, only their text is emptied.
  for (int r = 0; r < table_->rowCount(); ++r)
    for (int c = 1; c < table_->columnCount(); ++c)
      if (QTableWidgetItem* it = table_->item(r, c); it && !it->text().isEmpty()) it->setText(QString());
}

void StringGrid::setDropDown(int col, std::function<QStringList()> entries) {
  dropDowns_[col] = std::move(entries);
}

void StringGrid::setColumnFilter(int col, std::function<void(QWidget*)> install) {
  filters_[col] = std::move(install);
}

void StringGrid::setEditable(std::function<bool(int)> rule) {
  editable_ = std::move(rule);
}

bool StringGrid::isEditable(int col) const {
  // With no rule set, every column after 0 is editable.
  if (col <= 0) return false;
  return !editable_ || editable_(col);
}

QWidget* StringGrid::openEditor(int col, int row) {
  // The cell becomes current even when it cannot be edited. An empty item is made first so the
  // editor has an item to write into; the result is the open editor widget, or null if no edit
  // started.
  setCurrent(col, row);
  const QModelIndex index = table_->model()->index(row - kFixedRows, col);
  if (!isEditable(col)) return nullptr;
  if (!table_->item(row - kFixedRows, col)) {
    auto* it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    table_->setItem(row - kFixedRows, col, it);
  }
  table_->edit(index);
  return table_->indexWidget(index);
}

int StringGrid::col() const {
  return table_->currentColumn();
}
int StringGrid::row() const {
  return table_->currentRow() < 0 ? -1 : table_->currentRow() + kFixedRows;
}

void StringGrid::setCurrent(int col, int row) {
  table_->setCurrentCell(row - kFixedRows, col);
}

void StringGrid::editorChanged(int tableRow, int col, const QString& text) {
  // The item may be missing when the cell was never written, so it is made here.
  QTableWidgetItem* it = table_->item(tableRow, col);
  if (!it) {
    it = new QTableWidgetItem;
    it->setTextAlignment(Qt::AlignCenter);
    table_->setItem(tableRow, col, it);
  }
  if (it->text() != text) it->setText(text);
  emit cellEdited(col, tableRow + kFixedRows);
}

void StringGrid::rightClick(const QPoint& viewportPos) {
  const QModelIndex index = table_->indexAt(viewportPos);
  // A click on empty space keeps the current cell; the menu opens only if setPopupMenu gave one.
  if (index.isValid()) table_->setCurrentCell(index.row(), index.column());
  if (popup_) popup_->popup(table_->viewport()->mapToGlobal(viewportPos));
}

}  // namespace yl
