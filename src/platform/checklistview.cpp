#include "platform/checklistview.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMenu>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/numbers.h"

namespace yl {

namespace {

QString cellText(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double) return numText(v.toDouble());
  return v.toString();
}

}  // namespace

// Rows as text, one flat vector of cells; the order shown is a permutation of the rows as
// loaded, and the ticks belong to the loaded rows so sorting carries them along.
class CheckListModel : public QAbstractTableModel {
 public:
  explicit CheckListModel(CheckListView& list) : QAbstractTableModel(&list), list_(list) {}

  QStringList fields;            // every field of the select
  std::vector<int> columnField;  // column -> index in fields (-1: absent)
  std::vector<QString> cells;    // rows x fields
  std::vector<int> order;        // shown row -> loaded row
  std::vector<char> ticked;      // by loaded row
  CheckListView::RowColour colour;

  int fieldIndex(const QString& field) const {
    for (int i = 0; i < fields.size(); ++i)
      if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }
  void mapColumns() {
    columnField.clear();
    for (const auto& c : list_.columns()) columnField.push_back(fieldIndex(c.field));
  }
  const QString& cell(int shown, int field) const {
    static const QString empty;
    if (field < 0 || shown < 0 || shown >= int(order.size())) return empty;
    return cells[size_t(order[size_t(shown)]) * size_t(fields.size()) + size_t(field)];
  }
  QString& cellRef(int shown, int field) {
    return cells[size_t(order[size_t(shown)]) * size_t(fields.size()) + size_t(field)];
  }

  void reset(QStringList newFields, std::vector<QString> newCells) {
    beginResetModel();
    fields = std::move(newFields);
    cells = std::move(newCells);
    const int n = fields.isEmpty() ? 0 : int(cells.size() / size_t(fields.size()));
    order.resize(size_t(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    ticked.assign(size_t(n), 0);
    mapColumns();
    endResetModel();
  }
  void columnsChanged() {
    beginResetModel();
    mapColumns();
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(order.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(list_.columns().size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
      case Qt::DisplayRole:
        return cell(row, columnField[size_t(index.column())]);
      case Qt::CheckStateRole:
        if (index.column() != 0) return {};
        return ticked[size_t(order[size_t(row)])] ? Qt::Checked : Qt::Unchecked;
      case Qt::ForegroundRole:
        return colour ? colour(list_, row) : QVariant();
      case Qt::BackgroundRole:
        return row % 2 ? QColor(215, 240, 224) : QColor(215, 238, 240);
      default:
        return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::CheckStateRole || index.column() != 0) return false;
    ticked[size_t(order[size_t(index.row())])] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit list_.ticksChanged();
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(list_.columns().size()))
      return list_.columns()[size_t(section)].title;
    return {};
  }

 private:
  CheckListView& list_;
};

CheckListView::CheckListView(QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QTableView(this);
  model_ = new CheckListModel(*this);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setShowGrid(true);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setMinimumSectionSize(20);
  view_->verticalHeader()->setDefaultSectionSize(20);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setMinimumSectionSize(0);
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(view_);

  setRowColour([](const CheckListView& list, int row) {
    return list.text(row, QStringLiteral("付款情况")) == QStringLiteral("未付款") ? QColor(Qt::red)
                                                                                  : QColor(Qt::blue);
  });
  less_ = [](const QString& a, const QString& b, const QString&) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  };
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section >= 0 && section < int(columns_.size())) sortBy(columns_[size_t(section)].field);
  });
  connect(view_, &QTableView::clicked, this, [this] { emit clicked(); });
  connect(view_, &QTableView::doubleClicked, this, [this] { emit doubleClicked(); });
  connect(view_, &QWidget::customContextMenuRequested, this, &CheckListView::showPopup);
}

CheckListView::~CheckListView() = default;

void CheckListView::setColumns(std::vector<CheckColumn> columns) {
  columns_ = std::move(columns);
  model_->columnsChanged();
  applyColumns();
}

void CheckListView::applyColumns() {
  for (int i = 0; i < int(columns_.size()); ++i) {
    const auto& c = columns_[size_t(i)];
    view_->setColumnHidden(i, !c.visible);
    if (c.visible) view_->setColumnWidth(i, c.width);
  }
}

void CheckListView::setWidthKeys(Settings settings, QString prefix) {
  widthSettings_ = std::move(settings);
  widthPrefix_ = std::move(prefix);
}

QString CheckListView::widthKey(int column) const {
  if (!widthSettings_ || column < 0 || column >= int(columns_.size()) || !columns_[size_t(column)].kept)
    return QString();
  return widthPrefix_ + QString::number(column);
}

void CheckListView::restoreWidths() {
  for (int i = 0; i < int(columns_.size()); ++i) {
    const auto& c = columns_[size_t(i)];
    if (!c.visible) continue;
    int width = c.width;
    const QString key = widthKey(i);
    if (!key.isEmpty()) {
      bool ok = false;
      const int stored = widthSettings_->read(key, QString::number(c.width)).trimmed().toInt(&ok);
      if (ok && stored >= 0) width = stored;
    }
    view_->setColumnWidth(i, width);
  }
}

void CheckListView::saveWidths() const {
  std::vector<std::pair<QString, QString>> values;
  for (int i = 0; i < int(columns_.size()); ++i) {
    const QString key = widthKey(i);
    if (!key.isEmpty()) values.emplace_back(key, QString::number(view_->columnWidth(i)));
  }
  if (widthSettings_ && !values.empty()) widthSettings_->write(values);
}

int CheckListView::columnWidth(const QString& field) const {
  for (int i = 0; i < int(columns_.size()); ++i)
    if (columns_[size_t(i)].field == field) return view_->isColumnHidden(i) ? 0 : view_->columnWidth(i);
  return -1;
}

void CheckListView::setColumnWidth(const QString& field, int width) {
  for (int i = 0; i < int(columns_.size()); ++i)
    if (columns_[size_t(i)].field == field && columns_[size_t(i)].visible) view_->setColumnWidth(i, width);
}

void CheckListView::setTickAllBox(QCheckBox* box, Settings settings, keys::SettingKey key) {
  tickAllBox_ = box;
  tickSettings_ = std::move(settings);
  tickKey_ = key;
  connect(box, &QCheckBox::clicked, this, [this](bool on) {
    tickAll(on);
    try {
      tickSettings_->write(tickKey_, on ? QStringLiteral("是") : QStringLiteral("否"));
    } catch (const SettingsError&) {
      // the switch still acts for this list; only its memory is lost
    }
  });
}

void CheckListView::applyTickAllSetting() {
  if (!tickSettings_) return;
  const bool all = tickSettings_->read(tickKey_) == QStringLiteral("是");
  if (tickAllBox_) tickAllBox_->setChecked(all);
  std::fill(model_->ticked.begin(), model_->ticked.end(), char(all));
}

void CheckListView::setRowColour(RowColour colour) {
  model_->colour = std::move(colour);
}

void CheckListView::setHint(const QString& text) {
  setToolTip(text);
  view_->setToolTip(text);
}

int CheckListView::load(const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q = query(db, sql, values);
  const QSqlRecord rec = q.record();
  QStringList fields;
  for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
  std::vector<QString> cells;
  const int n = int(fields.size());
  while (q.next())
    for (int i = 0; i < n; ++i) cells.push_back(cellText(q.value(i)));
  if (q.lastError().isValid()) throw DbError(q.lastError().text());
  model_->reset(std::move(fields), std::move(cells));
  applyTickAllSetting();
  emit ticksChanged();
  return rowCount();
}

void CheckListView::clear() {
  model_->reset(model_->fields, {});
  if (tickAllBox_) tickAllBox_->setChecked(false);
  emit ticksChanged();
}

int CheckListView::rowCount() const {
  return model_->rowCount();
}

bool CheckListView::hasField(const QString& field) const {
  return model_->fieldIndex(field) >= 0;
}

QString CheckListView::text(int row, const QString& field) const {
  return model_->cell(row, model_->fieldIndex(field));
}

void CheckListView::setText(int row, const QString& field, const QString& value) {
  const int f = model_->fieldIndex(field);
  if (f < 0 || row < 0 || row >= rowCount()) return;
  model_->cellRef(row, f) = value;
  emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
}

bool CheckListView::isTicked(int row) const {
  return row >= 0 && row < rowCount() && model_->ticked[size_t(model_->order[size_t(row)])];
}

void CheckListView::setTicked(int row, bool on) {
  if (row < 0 || row >= rowCount()) return;
  model_->setData(model_->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void CheckListView::tickAll(bool on) {
  std::fill(model_->ticked.begin(), model_->ticked.end(), char(on));
  if (rowCount() > 0)
    emit model_->dataChanged(model_->index(0, 0), model_->index(rowCount() - 1, 0), {Qt::CheckStateRole});
  emit ticksChanged();
}

int CheckListView::tickedCount() const {
  return int(std::count(model_->ticked.begin(), model_->ticked.end(), char(1)));
}

QString CheckListView::tickedCountText() const {
  return QStringLiteral("选中") + QString::number(tickedCount()) + QStringLiteral("行");
}

std::vector<int> CheckListView::tickedRows() const {
  std::vector<int> out;
  for (int r = 0; r < rowCount(); ++r)
    if (isTicked(r)) out.push_back(r);
  return out;
}

QStringList CheckListView::tickedValues(const QString& field) const {
  QStringList out;
  for (int r : tickedRows()) out << text(r, field);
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
  view_->selectRow(row);
  view_->setCurrentIndex(model_->index(row, 0));
}

void CheckListView::sortBy(const QString& field) {
  const int f = model_->fieldIndex(field);
  if (f < 0) return;
  const size_t n = size_t(model_->fields.size());
  const auto& cells = model_->cells;
  const auto less = less_;
  emit model_->layoutAboutToBeChanged();
  std::stable_sort(model_->order.begin(), model_->order.end(), [&](int a, int b) {
    return less(cells[size_t(a) * n + size_t(f)], cells[size_t(b) * n + size_t(f)], field);
  });
  emit model_->layoutChanged();
}

void CheckListView::showPopup(const QPoint& pos) {
  const QModelIndex i = view_->indexAt(pos);
  if (i.isValid()) setCurrentRow(i.row());
  if (popup_) popup_->popup(view_->viewport()->mapToGlobal(pos));
}

}  // namespace yl
