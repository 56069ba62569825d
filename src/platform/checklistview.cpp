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

namespace yl {

namespace {
// Every list alive, so a restore can finish what each still reads.
std::vector<CheckListView*>& liveLists() {
  static std::vector<CheckListView*> lists;
  return lists;
}
}  // namespace

class CheckListModel : public QAbstractTableModel {
 public:
  std::vector<CheckColumn> columns;
  QStringList fields;                       // every field of the select
  std::vector<std::vector<QVariant>> rows;  // in the order shown
  std::vector<char> checked;
  std::function<QColor(int)> colour;
  std::function<QColor(int)> textColour;
  bool rowClickTicks = false;

  int fieldIndex(const QString& field) const { return static_cast<int>(fields.indexOf(field)); }
  QVariant cellValue(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (row < 0 || row >= static_cast<int>(rows.size()) || f < 0) return {};
    return rows[static_cast<size_t>(row)][static_cast<size_t>(f)];
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int r = index.row();
    const CheckColumn& c = columns[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole) {
      const QVariant v = cellValue(r, c.field);
      if (v.typeId() == QMetaType::Double) return numText(v.toDouble());
      return v.toString();
    }
    if (role == Qt::CheckStateRole && index.column() == 0)
      return checked[static_cast<size_t>(r)] ? Qt::Checked : Qt::Unchecked;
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
      return c.title.isEmpty() ? c.field : c.title;
    }
    return {};
  }
  template <class F>
  void insert(int first, int last, F f) {
    beginInsertRows(QModelIndex(), first, last);
    f();
    endInsertRows();
  }
  template <class F>
  void change(F f) {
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
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("ListView1"));
  view_->setModel(model_.get());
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
  connect(model_.get(), &QAbstractItemModel::dataChanged, this, &CheckListView::updateCount);
  connect(model_.get(), &QAbstractItemModel::modelReset, this, &CheckListView::updateCount);
  // A heading click always sorts ascending: a second click sorts the same way again.
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    sortBy(model_->columns[static_cast<size_t>(section)].field);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    view_->horizontalHeader()->setSortIndicator(section, Qt::AscendingOrder);
  });
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, &CheckListView::columnResized);
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& at) {
    if (model_->rowClickTicks && at.isValid()) setChecked(at.row(), !isChecked(at.row()));
    emit clicked();
  });
  connect(view_, &QTableView::doubleClicked, this, [this] { emit doubleClicked(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex at = view_->indexAt(pos);
    if (at.isValid()) setCurrentRow(at.row());
    if (popup_) popup_->popup(view_->viewport()->mapToGlobal(pos));
  });
  updateCount();
}

CheckListView::~CheckListView() {
  std::erase(liveLists(), this);
}

void CheckListView::finishAllLoading() {
  for (CheckListView* l : liveLists()) l->finishLoading();
}

void CheckListView::setColumns(std::vector<CheckColumn> columns) {
  model_->change([&] { model_->columns = std::move(columns); });
  const QSignalBlocker block(view_->horizontalHeader());
  for (size_t i = 0; i < model_->columns.size(); ++i) {
    const int column = static_cast<int>(i);
    view_->setColumnHidden(column, model_->columns[i].hidden);
    if (model_->columns[i].hidden) continue;
    int w = model_->columns[i].width;
    const auto key = widthKey(column);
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
  setColumns(model_->columns);  // the kept widths
}

void CheckListView::load(const QSqlDatabase& db, const QString& sql, const Values& values) {
  auto q = std::make_unique<QSqlQuery>(query(db, sql, values));
  pending_.reset();
  QStringList fields;
  const QSqlRecord rec = q->record();
  for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
  fieldCount_ = static_cast<int>(fields.size());
  pending_ = std::move(q);
  std::vector<std::vector<QVariant>> rows;
  // The first screen at once; the rest follows from the event loop.
  const bool more = readRows(incremental_ ? 500 : std::numeric_limits<int>::max(), rows);
  if (!more) pending_.reset();
  tickNew_ = false;
  model_->change([&] {
    model_->fields = fields;
    model_->rows = std::move(rows);
    model_->checked.assign(model_->rows.size(), 0);
  });
  view_->horizontalHeader()->setSortIndicatorShown(false);
  if (pending_) QTimer::singleShot(0, this, &CheckListView::readMore);
}

bool CheckListView::readRows(int max, std::vector<std::vector<QVariant>>& rows) {
  for (int n = 0; n < max; ++n) {
    if (!pending_->next()) return false;
    std::vector<QVariant> row(static_cast<size_t>(fieldCount_));
    for (int i = 0; i < fieldCount_; ++i) row[static_cast<size_t>(i)] = pending_->value(i);
    rows.push_back(std::move(row));
  }
  return true;
}

void CheckListView::readMore() {
  if (!pending_) return;
  std::vector<std::vector<QVariant>> rows;
  // In short steps, so the window paints and answers in between.
  QElapsedTimer clock;
  clock.start();
  bool more = true;
  while (more && clock.elapsed() < 12) more = readRows(256, rows);
  if (!more) pending_.reset();
  if (!rows.empty()) {
    const int first = rowCount();
    model_->insert(first, first + static_cast<int>(rows.size()) - 1, [&] {
      for (auto& r : rows) model_->rows.push_back(std::move(r));
      model_->checked.resize(model_->rows.size(), tickNew_ ? 1 : 0);
    });
    updateCount();
  }
  if (pending_) QTimer::singleShot(0, this, &CheckListView::readMore);
}

void CheckListView::finishLoading() {
  if (!pending_) return;
  std::vector<std::vector<QVariant>> rows;
  readRows(std::numeric_limits<int>::max(), rows);
  pending_.reset();
  if (!rows.empty()) {
    const int first = rowCount();
    model_->insert(first, first + static_cast<int>(rows.size()) - 1, [&] {
      for (auto& r : rows) model_->rows.push_back(std::move(r));
      model_->checked.resize(model_->rows.size(), tickNew_ ? 1 : 0);
    });
    updateCount();
  }
}

QString CheckListView::text(int row, const QString& field) const {
  const QVariant v = value(row, field);
  if (v.typeId() == QMetaType::Double) return numText(v.toDouble());
  return v.toString();
}

void CheckListView::setValue(int row, const QString& field, const QVariant& value) {
  const int f = model_->fieldIndex(field);
  if (row < 0 || row >= rowCount() || f < 0) return;
  model_->rows[static_cast<size_t>(row)][static_cast<size_t>(f)] = value;
  emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
}

void CheckListView::clear() {
  pending_.reset();
  model_->change([&] {
    model_->rows.clear();
    model_->checked.clear();
  });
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
  return static_cast<int>(model_->rows.size());
}

QVariant CheckListView::value(int row, const QString& field) const {
  return model_->cellValue(row, field);
}

bool CheckListView::isChecked(int row) const {
  return row >= 0 && row < rowCount() && model_->checked[static_cast<size_t>(row)];
}

void CheckListView::setChecked(int row, bool on) {
  if (row < 0 || row >= rowCount() || model_->columns.empty()) return;
  model_->setData(model_->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CheckListView::setAllChecked(bool on) {
  tickNew_ = on;
  std::fill(model_->checked.begin(), model_->checked.end(), on ? 1 : 0);
  if (rowCount() > 0 && !model_->columns.empty())
    emit model_->dataChanged(model_->index(0, 0), model_->index(rowCount() - 1, 0), {Qt::CheckStateRole});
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
  finishLoading();
  const int n = rowCount();
  std::vector<int> perm(static_cast<size_t>(n));
  std::iota(perm.begin(), perm.end(), 0);
  auto less = [&](int a, int b) {
    if (less_) return less_(a, b, field);
    const QVariant va = value(a, field), vb = value(b, field);
    bool na = false, nb = false;
    const double da = va.toDouble(&na), db = vb.toDouble(&nb);
    if (na && nb) return da < db;
    return va.toString().compare(vb.toString(), Qt::CaseInsensitive) < 0;
  };
  std::stable_sort(perm.begin(), perm.end(),
                   [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
  std::vector<std::vector<QVariant>> rows;
  std::vector<char> checked;
  rows.reserve(perm.size());
  checked.reserve(perm.size());
  for (int p : perm) {
    rows.push_back(std::move(model_->rows[static_cast<size_t>(p)]));
    checked.push_back(model_->checked[static_cast<size_t>(p)]);
  }
  model_->change([&] {
    model_->rows = std::move(rows);
    model_->checked = std::move(checked);
  });
}

void CheckListView::applySelectAll() {
  selectAll_->setChecked(false);
  setAllChecked(false);
  QString on = QStringLiteral("是");
  if (selectAllKey_) {
    try {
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
  setAllChecked(on);
  if (!selectAllKey_ || !app_) return;
  try {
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
  if (column < 0 || column >= static_cast<int>(model_->columns.size())) return std::nullopt;
  const CheckColumn& c = model_->columns[static_cast<size_t>(column)];
  if (c.hidden) return std::nullopt;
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
    app_->settings().write(*key, QString::number(newSize));
  } catch (...) {
    // A width that cannot be kept is only shown.
  }
}

}  // namespace yl
