/*
 * Shows the rows of one select as a ticked list. CheckListModel keeps the rows as read in a
 * GridRows store, the stored row behind each shown row in `order`, and the tick of each shown row
 * in `checked`; CheckListView wraps it in a table with a tick-all box and a count label. load()
 * reads every row at once, or with incremental loading a first screen, after which readMore reads
 * on in short timer steps and showNewRows appends what it read. Sorting permutes `order` and
 * `checked` together, so ticks follow their rows. Widths and the tick-all switch go through App's
 * settings file only after keepSettings. Each live list is registered so that finishAllLoading can
 * drain every pending statement.
 */
#include "platform/checklistview.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <numeric>

#include "core/numbers.h"
#include "platform/app.h"
#include "platform/gridrows.h"
#include "platform/tablecells.h"

namespace yl {

namespace {
// Rows an incremental load reads before it first shows the list.
constexpr long long kFirstRows = 500;

// Every list alive, so a restore can finish what each still reads.
std::vector<CheckListView*>& liveLists() {
  // The constructor adds each list and the destructor erases it, so the vector never holds a
  // destroyed list.
  static std::vector<CheckListView*> lists;
  return lists;
}
}  // namespace

// `order` and `checked` always have one entry per shown row: showNewRows grows both, sortBy
// permutes both, load and clear empty both.
class CheckListModel : public QAbstractTableModel {
 public:
  std::vector<CheckColumn> columns;
  // placeColumns rebuilds this whenever the columns or the rows change, because a field's index
  // depends on the field names of the rows last read.
  std::vector<int> columnField;                                   // the field of each column, -1 for none
  std::unique_ptr<GridRows> rows = std::make_unique<GridRows>();  // as the select gave them
  std::vector<std::uint32_t> order;                               // the row read of each row shown
  std::vector<char> checked;                                      // of each row shown
  std::function<QColor(int)> colour;
  std::function<QColor(int)> textColour;
  bool rowClickTicks = false;

  int fieldIndex(const QString& field) const { return rows->column(field); }
  // Only the lower bound of the field is checked: fieldIndex gives -1 for a field the select does
  // not have.
  bool has(int row, int f) const { return row >= 0 && row < static_cast<int>(order.size()) && f >= 0; }
  int stored(int row) const { return static_cast<int>(order[static_cast<size_t>(row)]); }
  QVariant cellValue(int row, const QString& field) const {
    const int f = fieldIndex(field);
    return has(row, f) ? rows->value(stored(row), f) : QVariant();
  }
  QString cellText(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (!has(row, f)) return QString();
    const QString t = rows->text(stored(row), f);
    // The first column listing the field supplies its formatter, so text() returns what the list
    // shows.
    for (const CheckColumn& c : columns)
      if (c.shown && c.field == field) return c.shown(t);
    return t;
  }
  void placeColumns() {
    columnField.clear();
    for (const CheckColumn& c : columns) columnField.push_back(fieldIndex(c.field));
  }
  // Rows read since the last call are shown after the others, ticked or not.
  void showNewRows(bool ticked) {
    // Example: with 500 rows shown and 700 read, stored rows 500 to 699 are appended in read order
    // and the 200 new ticks take `ticked`; existing ticks stay.
    const auto n = static_cast<size_t>(rows->rowCount());
    for (size_t r = order.size(); r < n; ++r) order.push_back(static_cast<std::uint32_t>(r));
    checked.resize(n, ticked ? 1 : 0);
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(order.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int r = index.row();
    if (role == Qt::DisplayRole) {
      // The display goes through columnField, built by placeColumns; a column whose field the
      // select lacks shows empty.
      const int f = columnField[static_cast<size_t>(index.column())];
      if (!has(r, f)) return QString();
      const std::function<QString(const QString&)>& shown =
          columns[static_cast<size_t>(index.column())].shown;
      return shown ? shown(rows->text(stored(r), f)) : rows->text(stored(r), f);
    }
    // Only column 0 carries a check state.
    if (role == Qt::CheckStateRole && index.column() == 0)
      return checked[static_cast<size_t>(r)] ? Qt::Checked : Qt::Unchecked;
    // The colour callbacks receive the shown row, which after a sort differs from the stored one.
    if (role == Qt::ForegroundRole && textColour) {
      const QColor col = textColour(r);
      if (col.isValid()) return col;
    }
    if (role == Qt::BackgroundRole && colour) {
      const QColor col = colour(r);
      if (col.isValid()) return col;
    }
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != 0) return false;
    // The tick is kept as 1 or 0; checkedCount counts the 1s.
    checked[static_cast<size_t>(index.row())] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // When a click anywhere on the row ticks it, the box itself takes no click of its own.
    if (index.column() == 0 && !rowClickTicks) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) {
      const CheckColumn& c = columns[static_cast<size_t>(section)];
      // A column without a title is headed by its field name.
      return c.title.isEmpty() ? c.field : c.title;
    }
    return {};
  }
  template <class F>
  void insert(int first, int last, F f) {
    // Appends shown rows without a reset, so the current row, the selection and the scroll
    // position survive.
    beginInsertRows(QModelIndex(), first, last);
    f();
    endInsertRows();
  }
  template <class F>
  void change(F f) {
    // A reset drops the view's current index and selection.
    beginResetModel();
    f();
    endResetModel();
  }
};

CheckListView::CheckListView(QWidget* parent) : QWidget(parent), model_(std::make_unique<CheckListModel>()) {
  liveLists().push_back(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout();
  selectAll_ = new QCheckBox(QStringLiteral("全选"), this);
  selectAll_->setObjectName(QStringLiteral("CheckBox1"));
  selectAll_->setToolTip(QStringLiteral("全选/全不选"));
  count_ = new QLabel(this);
  count_->setObjectName(QStringLiteral("LabelCount"));
  bar->addWidget(selectAll_);
  bar->addStretch();
  bar->addWidget(count_);
  layout->addLayout(bar);
  view_ = new LinedTable(this);
  view_->setObjectName(QStringLiteral("ListView1"));
  auto* titles = new TitleHeader(Qt::Horizontal, view_);
  titles->setSectionsClickable(true);
  view_->setHorizontalHeader(titles);
  view_->setModel(model_.get());
  view_->setItemDelegate(new CellDelegate(view_));
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setShowGrid(true);
  view_->verticalHeader()->setVisible(false);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setHighlightSections(false);
  // Narrow number columns share their width with the check box: numbers are clipped, never
  // shown as "…".
  view_->setTextElideMode(Qt::ElideNone);
  layout->addWidget(view_, 1);

  connect(selectAll_, &QCheckBox::clicked, this, &CheckListView::selectAllClicked);
  // Any tick change or reset refreshes the count label and emits checkedChanged.
  connect(model_.get(), &QAbstractItemModel::dataChanged, this, &CheckListView::updateCount);
  connect(model_.get(), &QAbstractItemModel::modelReset, this, &CheckListView::updateCount);
  // A heading click always sorts ascending: a second click sorts the same way again.
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Sections match the model's columns one for one, since columnCount is the size of `columns`.
    sortBy(model_->columns[static_cast<size_t>(section)].field);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setSortIndicator(section, Qt::AscendingOrder);
  });
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, &CheckListView::columnResized);
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& at) {
    // The tick toggles only when rowClickTicks is set; clicked() is emitted either way.
    if (model_->rowClickTicks && at.isValid()) setChecked(at.row(), !isChecked(at.row()));
    emit clicked();
  });
  connect(view_, &QTableView::doubleClicked, this, [this] { emit doubleClicked(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex at = view_->indexAt(pos);
    // The row under the mouse becomes current before the menu shows, so its actions act on that
    // row.
    if (at.isValid()) setCurrentRow(at.row());
    if (popup_) popup_->popup(view_->viewport()->mapToGlobal(pos));
  });
  updateCount();
}

CheckListView::~CheckListView() {
  std::erase(liveLists(), this);
}

void CheckListView::finishAllLoading() {
  // Each list reads its remaining rows at once; lists that are not loading return at once.
  for (CheckListView* l : liveLists()) l->finishLoading();
}

void CheckListView::setColumns(std::vector<CheckColumn> columns) {
  model_->change([&] {
    model_->columns = std::move(columns);
    model_->placeColumns();
  });
  // Blocks sectionResized while widths are set, so columnResized does not write them back to the
  // settings file.
  const QSignalBlocker block(view_->horizontalHeader());
  for (size_t i = 0; i < model_->columns.size(); ++i) {
    const int column = static_cast<int>(i);
    view_->setColumnHidden(column, model_->columns[i].hidden);
    if (model_->columns[i].hidden) continue;
    int w = model_->columns[i].width;
    const auto key = widthKey(column);
    // A kept width is used only when it parses as a whole number above zero; otherwise the
    // column's own width stays.
    if (app_ && key) {
      try {
        if (const auto kept = parseInteger(app_->settings().read(*key)))
          if (*kept > 0) w = static_cast<int>(*kept);
      } catch (...) {
        // An unreadable settings file leaves the list's own widths.
      }
    }
    view_->setColumnWidth(column, w);
  }
}

void CheckListView::keepSettings(App* app, std::optional<keys::Family> widths,
                                 std::optional<keys::SettingKey> selectAll) {
  app_ = app;
  widths_ = widths;
  selectAllKey_ = selectAll;
  // Applies a copy of the current columns again so that the widths kept under the new keys take
  // effect.
  setColumns(model_->columns);  // the kept widths
}

void CheckListView::load(const QSqlDatabase& db, const QString& sql, const Values& values) {
  auto fresh = std::make_unique<GridRows>();
  std::unique_ptr<RowStatement> statement;
  // When sqliteHandle gives no handle, the QSqlQuery branch reads every row at once, so
  // incremental loading has no effect there.
  if (sqlite3* handle = sqliteHandle(db)) {
    // Stepped straight through SQLite: each distinct value of a column is kept once.
    statement = std::make_unique<RowStatement>(handle, sql, values);
    fresh->start(statement->fields());
    // The first screen at once; the rest follows from the event loop.
    if (fresh->readStatement(statement->get(), incremental_ ? kFirstRows : -1)) statement.reset();
  } else {
    QSqlQuery q = query(db, sql, values);
    const QSqlRecord rec = q.record();
    QStringList fields;
    for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
    fresh->start(fields);
    QVariantList row;
    while (q.next()) {
      row.clear();
      for (int i = 0; i < rec.count(); ++i) row << q.value(i);
      fresh->appendRow(row);
    }
  }
  // Any statement still pending from an earlier load is let go here, and rows read later start
  // unticked.
  pending_ = std::move(statement);
  tickNew_ = false;
  model_->change([&] {
    model_->rows = std::move(fresh);
    model_->order.clear();
    model_->checked.clear();
    model_->showNewRows(false);
    model_->placeColumns();
  });
  // The new rows stand in the select's order, so no sort indicator is shown.
  view_->horizontalHeader()->setSortIndicatorShown(false);
  // A zero-delay timer lets the first screen paint before more rows are read.
  if (pending_) QTimer::singleShot(0, this, &CheckListView::readMore);
}

bool CheckListView::readRows(long long max) {
  try {
    // Returns true only while rows remain; an exhausted or failed statement falls through and is
    // let go.
    if (pending_ && !model_->rows->readStatement(pending_->get(), max)) return true;
  } catch (const DbError&) {
    // A statement that fails part way leaves the rows read so far.
  }
  pending_.reset();
  return false;
}

void CheckListView::showNewRows() {
  // Example: 500 rows shown and 756 read inserts shown rows 500 to 755; with none new, last is
  // below first and nothing happens.
  const int first = rowCount();
  const int last = model_->rows->rowCount() - 1;
  if (last < first) return;
  model_->insert(first, last, [&] { model_->showNewRows(tickNew_); });
  updateCount();
}

void CheckListView::readMore() {
  if (!pending_) return;
  // In short steps, so the window paints and answers in between.
  QElapsedTimer clock;
  clock.start();
  // Reads 256-row chunks until 12 milliseconds have passed or the statement is exhausted; at least
  // one chunk is read per step.
  while (clock.elapsed() < 12 && readRows(256)) {
  }
  showNewRows();
  // Schedules the next step only while a statement is still pending.
  if (pending_) QTimer::singleShot(0, this, &CheckListView::readMore);
}

void CheckListView::finishLoading() {
  if (!pending_) return;
  // A negative count reads every remaining row in one call.
  readRows(-1);
  showNewRows();
}

QString CheckListView::text(int row, const QString& field) const {
  return model_->cellText(row, field);
}

void CheckListView::setValue(int row, const QString& field, const QVariant& value) {
  const int f = model_->fieldIndex(field);
  if (!model_->has(row, f)) return;
  // The value is written to the stored row behind the shown one, and the whole row is repainted.
  model_->rows->setValue(model_->stored(row), f, value);
  emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
}

void CheckListView::clear() {
  pending_.reset();
  model_->change([&] {
    // Restarting the store with its own field list keeps the fields, so columns still resolve
    // after clear.
    model_->rows->start(model_->rows->fields());
    model_->order.clear();
    model_->checked.clear();
  });
  // setChecked does not emit clicked, so the switch kept in the settings file stays as it was.
  selectAll_->setChecked(false);
}

std::vector<int> CheckListView::checkedRows() const {
  std::vector<int> out;
  for (int r = 0; r < rowCount(); ++r)
    if (isChecked(r)) out.push_back(r);
  return out;
}

QStringList CheckListView::checkedValues(const QString& field) const {
  QStringList out;
  for (int r : checkedRows()) out << text(r, field);
  return out;
}

int CheckListView::currentRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void CheckListView::setCurrentRow(int row) {
  // Any row out of range, such as -1, clears the current row.
  if (row < 0 || row >= rowCount()) {
    view_->setCurrentIndex(QModelIndex());
    return;
  }
  view_->setCurrentIndex(model_->index(row, 0));
  view_->selectRow(row);
}

void CheckListView::setTextColour(std::function<QColor(int)> colour) {
  model_->textColour = std::move(colour);
}

int CheckListView::rowCount() const {
  return static_cast<int>(model_->order.size());
}

QVariant CheckListView::value(int row, const QString& field) const {
  return model_->cellValue(row, field);
}

bool CheckListView::isChecked(int row) const {
  // Out-of-range rows count as unticked.
  return row >= 0 && row < rowCount() && model_->checked[static_cast<size_t>(row)];
}

void CheckListView::setChecked(int row, bool on) {
  // With no columns there is no column 0 to carry the tick.
  if (row < 0 || row >= rowCount() || model_->columns.empty()) return;
  model_->setData(model_->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CheckListView::setAllChecked(bool on) {
  // tickNew_ makes rows still to be read take the same tick.
  tickNew_ = on;
  std::fill(model_->checked.begin(), model_->checked.end(), on ? 1 : 0);
  // The change counts the ticks (updateCount) once: a window sums its ticked rows on each
  // count, thousands of them in the settlement list.
  if (rowCount() > 0 && !model_->columns.empty())
    emit model_->dataChanged(model_->index(0, 0), model_->index(rowCount() - 1, 0), {Qt::CheckStateRole});
  else
    updateCount();
}

int CheckListView::checkedCount() const {
  return static_cast<int>(std::count(model_->checked.begin(), model_->checked.end(), 1));
}

void CheckListView::setRowColour(std::function<QColor(int)> colour) {
  model_->colour = std::move(colour);
}

void CheckListView::setSortComparison(std::function<bool(int, int, const QString&)> less) {
  less_ = std::move(less);
}

void CheckListView::setRowClickTicks(bool on) {
  model_->rowClickTicks = on;
}

void CheckListView::sortBy(const QString& field, Qt::SortOrder order) {
  // Every row is read first, so the sort covers all of them and no later row lands in the middle
  // of a sorted order.
  finishLoading();
  const int n = rowCount();
  std::vector<int> perm(static_cast<size_t>(n));
  std::iota(perm.begin(), perm.end(), 0);
  // less_ receives shown rows before the new order applies. Without it, "9" goes before "10" as
  // numbers, while "10" against "abc" compares as text, ignoring case.
  auto less = [&](int a, int b) {
    if (less_) return less_(a, b, field);
    const QVariant va = value(a, field), vb = value(b, field);
    bool na = false, nb = false;
    const double da = va.toDouble(&na), db = vb.toDouble(&nb);
    if (na && nb) return da < db;
    return va.toString().compare(vb.toString(), Qt::CaseInsensitive) < 0;
  };
  // A stable sort keeps equal rows in their present order; descending just swaps the arguments.
  std::stable_sort(perm.begin(), perm.end(),
                   [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
  std::vector<std::uint32_t> shown;
  std::vector<char> checked;
  shown.reserve(perm.size());
  checked.reserve(perm.size());
  // Each p is a shown row: its stored row and its tick move together to the new position.
  for (int p : perm) {
    shown.push_back(model_->order[static_cast<size_t>(p)]);
    checked.push_back(model_->checked[static_cast<size_t>(p)]);
  }
  model_->change([&] {
    model_->order = std::move(shown);
    model_->checked = std::move(checked);
  });
}

void CheckListView::applySelectAll() {
  // The box and every tick are cleared first, so only a switch reading "是" ticks anything.
  selectAll_->setChecked(false);
  setAllChecked(false);
  QString on = QStringLiteral("是");
  if (selectAllKey_) {
    try {
      // Without a key the switch counts as "是"; an unreadable settings file falls back to the
      // key's default.
      on = app_->settings().read(*selectAllKey_);
    } catch (...) {
      on = QString::fromUtf8(selectAllKey_->def);
    }
  }
  if (on == QStringLiteral("是")) {
    selectAll_->setChecked(true);
    setAllChecked(true);
  }
}

void CheckListView::selectAllClicked(bool on) {
  // The ticks change even when no switch is kept.
  setAllChecked(on);
  if (!selectAllKey_ || !app_) return;
  try {
    // The switch is kept as "是" or "否", the values applySelectAll compares against.
    app_->settings().write(*selectAllKey_, on ? QStringLiteral("是") : QStringLiteral("否"));
  } catch (...) {
    // The switch only remembers the operator's habit; a failed write changes nothing else.
  }
}

void CheckListView::updateCount() {
  const int n = checkedCount();
  count_->setText(QStringLiteral("选中%1行").arg(n));
  emit checkedChanged(n);
}

std::optional<keys::Key> CheckListView::widthKey(int column) const {
  // Out-of-range and hidden columns keep no width.
  if (column < 0 || column >= static_cast<int>(model_->columns.size())) return std::nullopt;
  const CheckColumn& c = model_->columns[static_cast<size_t>(column)];
  if (c.hidden) return std::nullopt;
  // The column's own key takes precedence over the list's family; without either, nothing is kept.
  if (c.widthKey) return c.widthKey;
  if (widths_) return widths_->at(c.field);
  return std::nullopt;
}

int CheckListView::columnWidth(const QString& field) const {
  for (size_t i = 0; i < model_->columns.size(); ++i)
    if (model_->columns[i].field == field)
      return model_->columns[i].hidden ? 0 : view_->columnWidth(static_cast<int>(i));
  return -1;
}

void CheckListView::columnResized(int column, int, int newSize) {
  const auto key = widthKey(column);
  if (!app_ || !key) return;
  try {
    // Every resize by the operator writes the new width at once.
    app_->settings().write(*key, QString::number(newSize));
  } catch (...) {
    // A width that cannot be kept is only shown.
  }
}

}  // namespace yl
