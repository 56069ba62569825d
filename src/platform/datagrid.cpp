#include "platform/datagrid.h"

#include "core/values.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "core/numbers.h"
#include "platform/dialogs.h"

namespace yl {

namespace {

const QString kPaymentField = QStringLiteral("付款情况");
const QString kUnpaid = QStringLiteral("未付款");


// A cell's text as the counter shows numbers: short, without a trailing ".0".
QString displayText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return numText(v.toDouble());
  return v.toString();
}

std::optional<double> numberOf(const QVariant& v) {
  if (isBlankValue(v)) return std::nullopt;
  if (isNumericValue(v)) return v.toDouble();
  return parseNumber(v.toString());
}

}  // namespace

void loadQuery(QSqlQueryModel& model, const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q(db);
  if (!q.prepare(sql))
    throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                         : q.lastError().databaseText());
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec())
    throw DbError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                         : q.lastError().databaseText());
  model.setQuery(std::move(q));
}

// ---- the model between the query and the table: titles, colours, alignment, local sort ----

class DataGridModel : public QSortFilterProxyModel {
 public:
  struct Key {
    int column;
    Qt::SortOrder order;
    bool numeric = false;
  };

  explicit DataGridModel(const std::vector<GridColumn>& columns) : columns_(columns) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
  }

  int sourceColumn(const QString& field) const {
    const QAbstractItemModel* src = sourceModel();
    if (!src || field.isEmpty()) return -1;
    for (int c = 0; c < src->columnCount(); ++c)
      if (src->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == field) return c;
    return -1;
  }
  QString fieldOf(int column) const {
    return sourceModel() ? sourceModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                         : QString();
  }
  // The column definition shown in `column`, or null for a field the window did not list.
  const GridColumn* definition(int column) const {
    if (column < 0 || column >= static_cast<int>(definitionOf_.size()) || definitionOf_[column] < 0)
      return nullptr;
    return &columns_[static_cast<size_t>(definitionOf_[column])];
  }

  // Called after the query or the column list changed.
  void refresh() {
    const int n = sourceModel() ? sourceModel()->columnCount() : 0;
    definitionOf_.assign(static_cast<size_t>(n), -1);
    for (size_t i = 0; i < columns_.size(); ++i) {
      const int c = sourceColumn(columns_[i].field);
      if (c >= 0 && definitionOf_[static_cast<size_t>(c)] < 0)
        definitionOf_[static_cast<size_t>(c)] = static_cast<int>(i);
    }
    paymentColumn_ = sourceColumn(kPaymentField);
    std::erase_if(keys_, [n](const Key& k) { return k.column >= n; });
    resort();
  }

  const std::vector<Key>& keys() const { return keys_; }
  void setKeys(std::vector<Key> keys) {
    keys_ = std::move(keys);
    resort();
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      // The proxy keeps the query's columns, so a section is also the query's column.
      if (const GridColumn* def = definition(section)) return def->title.isEmpty() ? def->field : def->title;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    switch (role) {
      case Qt::DisplayRole:
        return displayText(QSortFilterProxyModel::data(index, Qt::DisplayRole));
      case Qt::ForegroundRole:
        if (paymentColumn_ >= 0) {
          const QModelIndex src = mapToSource(index);
          if (sourceModel()->index(src.row(), paymentColumn_).data().toString() == kUnpaid)
            return QBrush(Qt::red);
        }
        break;
      case Qt::TextAlignmentRole:
        if (const GridColumn* def = definition(index.column())) return QVariant::fromValue(def->alignment);
        break;
      default:
        break;
    }
    return QSortFilterProxyModel::data(index, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return QSortFilterProxyModel::flags(index) & ~Qt::ItemIsEditable;
  }

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    const QAbstractItemModel* src = sourceModel();
    for (const Key& k : keys_) {
      const int c = compare(src->index(left.row(), k.column).data(), src->index(right.row(), k.column).data(),
                            k.numeric);
      if (c != 0) return k.order == Qt::AscendingOrder ? c < 0 : c > 0;
    }
    return false;  // equal rows keep the query's order
  }

 private:
  // A total order whatever the cells hold: blanks first, then (in a number column) cells that
  // are no number, then numbers by value; text compares as the Chinese locale sorts it.
  int compare(const QVariant& a, const QVariant& b, bool numeric) const {
    const bool blankA = isBlankValue(a), blankB = isBlankValue(b);
    if (blankA || blankB) return blankA == blankB ? 0 : (blankA ? -1 : 1);
    if (numeric) {
      const auto x = numberOf(a), y = numberOf(b);
      if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
      if (x || y) return x ? 1 : -1;
    }
    return collator_.compare(displayText(a), displayText(b));
  }

  // A column sorts by number when every filled cell in it is a number.
  bool numericColumn(int column) const {
    const QAbstractItemModel* src = sourceModel();
    bool any = false;
    for (int r = 0; r < src->rowCount(); ++r) {
      const QVariant v = src->index(r, column).data();
      if (isBlankValue(v)) continue;
      if (!numberOf(v)) return false;
      any = true;
    }
    return any;
  }

  void resort() {
    for (Key& k : keys_) k.numeric = sourceModel() && numericColumn(k.column);
    QSortFilterProxyModel::sort(-1);
    if (!keys_.empty()) QSortFilterProxyModel::sort(0, Qt::AscendingOrder);
  }

  const std::vector<GridColumn>& columns_;
  std::vector<int> definitionOf_;
  int paymentColumn_ = -1;
  std::vector<Key> keys_;
  QCollator collator_{QLocale(QLocale::Chinese, QLocale::China)};
};

// ---- the footer row, drawn under the columns it belongs to --------------------------------

class GridFooter : public QWidget {
 public:
  GridFooter(DataGrid& grid, QTableView& view, DataGridModel& model)
      : QWidget(&grid), grid_(grid), view_(view), model_(model) {
    setFixedHeight(fontMetrics().height() + 8);
  }
  void setColor(const QColor& c) {
    color_ = c;
    update();
  }
  void invalidate() {
    cache_.clear();
    update();
  }
  QString text(const QString& field) {
    if (cache_.isEmpty()) compute();
    return cache_.value(field);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), color_.isValid() ? color_ : palette().color(QPalette::Button));
    const QColor line = palette().color(QPalette::Mid);
    p.setPen(line);
    p.drawLine(0, 0, width(), 0);
    const QHeaderView* header = view_.horizontalHeader();
    const int left = view_.x() + view_.frameWidth() - x();
    p.setClipRect(QRect(left, 0, view_.viewport()->width(), height()));
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (header->isSectionHidden(logical)) continue;
      const QRect cell(left + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                       height());
      p.setPen(line);
      p.drawLine(cell.right(), 0, cell.right(), height());
      const GridColumn* def = columnAt(logical);
      if (!def || def->footer == FooterKind::None) continue;
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(cell.adjusted(4, 0, -4, 0), static_cast<int>(def->alignment), text(def->field));
    }
  }

 private:
  const GridColumn* columnAt(int logical) const;
  void compute();

  DataGrid& grid_;
  QTableView& view_;
  DataGridModel& model_;
  QColor color_;
  QHash<QString, QString> cache_;
};

const GridColumn* GridFooter::columnAt(int logical) const {
  return model_.definition(logical);
}

void GridFooter::compute() {
  cache_.clear();
  const QAbstractItemModel* src = model_.sourceModel();
  const int rows = src ? src->rowCount() : 0;
  for (const GridColumn& def : grid_.columns()) {
    switch (def.footer) {
      case FooterKind::None:
        break;
      case FooterKind::Text:
        cache_.insert(def.field, def.footerText);
        break;
      case FooterKind::Count:
        cache_.insert(def.field, QString::number(rows));
        break;
      case FooterKind::Sum: {
        const int c = model_.sourceColumn(def.field);
        double sum = 0;
        for (int r = 0; c >= 0 && r < rows; ++r)
          if (const auto v = numberOf(src->index(r, c).data())) sum += *v;
        cache_.insert(def.field, numText(sum));
        break;
      }
    }
  }
  cache_.insert(QString(), QString());  // marks the cache filled even without footers
}

// ---- the table: reports when its scroll ranges have been laid out -------------------------

namespace {

class GridView : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<void()> onGeometries;

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    if (onGeometries) onGeometries();
  }
};

}  // namespace

// ---- DataGrid ------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* view = new GridView(this);
  view_ = view;
  view_->setObjectName(QStringLiteral("view"));
  view_->setFrameShape(QFrame::NoFrame);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  view_->horizontalHeader()->setMinimumSectionSize(8);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setSortIndicatorShown(true);
  view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  proxy_ = std::make_unique<DataGridModel>(columns_);
  view_->setModel(proxy_.get());

  footer_ = new GridFooter(*this, *view_, *proxy_);
  footer_->hide();
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  layout->addWidget(footer_);
  layout->addWidget(hbar_);

  // The table's own horizontal scroll bar would sit above the footer; this one stands below
  // it and mirrors it.
  QScrollBar* inner = view_->horizontalScrollBar();
  view->onGeometries = [this] { syncScrollBar(); };
  connect(inner, &QScrollBar::rangeChanged, this, [this] { syncScrollBar(); });
  connect(inner, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
  connect(inner, &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  connect(hbar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
  connect(view_->horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
  connect(view_->horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);

  connect(view_, &QAbstractItemView::doubleClicked, this, [this] { emit doubleClicked(); });
  connect(
      view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
      [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this, &DataGrid::showPopup);
  view_->installEventFilter(this);
}

DataGrid::~DataGrid() {
  // The table refers to the proxy; let it go first.
  view_->setModel(nullptr);
}

void DataGrid::setColumns(std::vector<GridColumn> columns) {
  columns_ = std::move(columns);
  proxy_->refresh();
  applyLayout();
  footer_->setVisible(hasFooter());
  footer_->invalidate();
}

void DataGrid::setModel(QAbstractItemModel* model) {
  for (auto& c : sourceConnections_) disconnect(c);
  proxy_->setSourceModel(model);
  if (model) {
    sourceConnections_[0] = connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::sourceReset);
    sourceConnections_[1] =
        connect(model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::sourceReset);
    sourceConnections_[2] = connect(model, &QAbstractItemModel::rowsInserted, this, &DataGrid::sourceChanged);
    sourceConnections_[3] = connect(model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::sourceChanged);
    sourceConnections_[4] = connect(model, &QAbstractItemModel::dataChanged, this, &DataGrid::sourceChanged);
    sourceConnections_[5] =
        connect(model, &QAbstractItemModel::layoutChanged, this, &DataGrid::sourceChanged);
  }
  sourceReset();
}

void DataGrid::load(const QSqlDatabase& db, const QString& sql, const Values& values) {
  auto fresh = std::make_unique<QSqlQueryModel>();
  loadQuery(*fresh, db, sql, values);
  setModel(fresh.get());
  owned_ = std::move(fresh);
}

QAbstractItemModel* DataGrid::model() const {
  return proxy_->sourceModel();
}

void DataGrid::sourceReset() {
  // A query model hands its rows over in batches; footers and sorting need all of them.
  if (QAbstractItemModel* src = proxy_->sourceModel()) {
    while (src->canFetchMore(QModelIndex())) src->fetchMore(QModelIndex());
  }
  proxy_->refresh();
  applyLayout();
  footer_->invalidate();
  // As with a freshly opened query, the first row is the current one.
  if (!view_->currentIndex().isValid() && proxy_->rowCount() > 0) setCurrentRow(0);
}

void DataGrid::sourceChanged() {
  footer_->invalidate();
}

void DataGrid::applyLayout() {
  QHeaderView* header = view_->horizontalHeader();
  const int n = proxy_->columnCount();
  int visual = 0;
  std::vector<bool> placed(static_cast<size_t>(n), false);
  for (const GridColumn& def : columns_) {
    const int logical = proxy_->sourceColumn(def.field);
    if (logical < 0 || placed[static_cast<size_t>(logical)]) continue;
    placed[static_cast<size_t>(logical)] = true;
    header->moveSection(header->visualIndex(logical), visual++);
    header->resizeSection(logical, def.width);
    header->setSectionHidden(logical, !def.visible);
  }
  for (int logical = 0; logical < n; ++logical)
    if (!placed[static_cast<size_t>(logical)]) header->setSectionHidden(logical, !columns_.empty());
  const auto& keys = proxy_->keys();
  if (keys.empty())
    header->setSortIndicator(-1, Qt::AscendingOrder);
  else
    header->setSortIndicator(keys.back().column, keys.back().order);
  footer_->update();
}

void DataGrid::syncScrollBar() {
  const QScrollBar* inner = view_->horizontalScrollBar();
  hbar_->setRange(inner->minimum(), inner->maximum());
  hbar_->setPageStep(inner->pageStep());
  hbar_->setSingleStep(inner->singleStep());
  hbar_->setValue(inner->value());
  hbar_->setVisible(inner->maximum() > inner->minimum());
  footer_->update();
}

void DataGrid::setRowSelect(bool on) {
  view_->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setSortable(bool on) {
  sortable_ = on;
  view_->horizontalHeader()->setSortIndicatorShown(on);
  view_->horizontalHeader()->setSectionsClickable(on);
}

void DataGrid::setHint(const QString& text) {
  setToolTip(text);
  view_->setToolTip(text);
  view_->viewport()->setToolTip(text);
}

QString DataGrid::hint() const {
  return toolTip();
}

void DataGrid::setFooterColor(const QColor& color) {
  footer_->setColor(color);
}

int DataGrid::rowCount() const {
  return proxy_->rowCount();
}

int DataGrid::currentRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
  if (row < 0 || row >= proxy_->rowCount()) return;
  const QHeaderView* header = view_->horizontalHeader();
  int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : -1;
  if (column < 0 || header->isSectionHidden(column)) {
    column = 0;
    for (int v = 0; v < header->count(); ++v)
      if (!header->isSectionHidden(header->logicalIndex(v))) {
        column = header->logicalIndex(v);
        break;
      }
  }
  const QModelIndex i = proxy_->index(row, column);
  view_->setCurrentIndex(i);
  view_->scrollTo(i);
}

QVariant DataGrid::value(const QString& field) const {
  return value(currentRow(), field);
}

QVariant DataGrid::value(int row, const QString& field) const {
  const int c = proxy_->sourceColumn(field);
  if (row < 0 || row >= proxy_->rowCount() || c < 0) return QVariant();
  return proxy_->mapToSource(proxy_->index(row, c)).data();
}

QString DataGrid::text(int row, const QString& field) const {
  const int c = proxy_->sourceColumn(field);
  if (row < 0 || row >= proxy_->rowCount() || c < 0) return QString();
  return proxy_->index(row, c).data().toString();
}

QString DataGrid::footerText(const QString& field) const {
  return footer_->text(field);
}

bool DataGrid::hasFooter() const {
  return std::any_of(columns_.begin(), columns_.end(),
                     [](const GridColumn& c) { return c.footer != FooterKind::None; });
}

QStringList DataGrid::visibleFields() const {
  QStringList out;
  const QHeaderView* header = view_->horizontalHeader();
  for (int v = 0; v < header->count(); ++v) {
    const int logical = header->logicalIndex(v);
    if (!header->isSectionHidden(logical)) out << proxy_->fieldOf(logical);
  }
  return out;
}

QString DataGrid::title(const QString& field) const {
  const int c = proxy_->sourceColumn(field);
  return c < 0 ? QString() : proxy_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DataGrid::columnWidth(const QString& field) const {
  const int c = proxy_->sourceColumn(field);
  return c < 0 ? 0 : view_->horizontalHeader()->sectionSize(c);
}

GridContent DataGrid::content() const {
  GridContent out;
  const QHeaderView* header = view_->horizontalHeader();
  std::vector<int> logicals;
  for (int v = 0; v < header->count(); ++v) {
    const int logical = header->logicalIndex(v);
    if (header->isSectionHidden(logical)) continue;
    logicals.push_back(logical);
    out.fields << proxy_->fieldOf(logical);
    out.titles << proxy_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    out.widths.push_back(header->sectionSize(logical));
    const GridColumn* def = proxy_->definition(logical);
    out.alignments.push_back(def ? def->alignment : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  }
  const int rows = proxy_->rowCount();
  out.rows.reserve(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::vector<QVariant> row;
    row.reserve(logicals.size());
    for (int logical : logicals) {
      const QModelIndex i = proxy_->index(r, logical);
      const QVariant raw = proxy_->mapToSource(i).data();
      if (isBlankValue(raw))
        row.emplace_back();
      else if (isNumericValue(raw))
        row.push_back(raw);
      else
        row.emplace_back(i.data().toString());
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order, bool add) {
  const int c = proxy_->sourceColumn(field);
  if (c < 0) return;
  std::vector<DataGridModel::Key> keys = add ? proxy_->keys() : std::vector<DataGridModel::Key>{};
  std::erase_if(keys, [c](const DataGridModel::Key& k) { return k.column == c; });
  keys.push_back({c, order});
  proxy_->setKeys(std::move(keys));
  applyLayout();
  if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
}

void DataGrid::clearSort() {
  proxy_->setKeys({});
  applyLayout();
}

void DataGrid::titleClicked(int section) {
  if (!sortable_) return;
  const bool add = QApplication::keyboardModifiers() & Qt::ControlModifier;
  const auto& keys = proxy_->keys();
  Qt::SortOrder order = Qt::AscendingOrder;
  for (const auto& k : keys)
    if (k.column == section && (add || keys.size() == 1))
      order = k.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  sortBy(proxy_->fieldOf(section), order, add);
}

bool DataGrid::findNext(const QString& text, const QString& field, bool wholeCell) {
  const int rows = proxy_->rowCount();
  if (text.isEmpty() || rows == 0) return false;
  std::vector<int> columns;
  if (!field.isEmpty()) {
    const int c = proxy_->sourceColumn(field);
    if (c < 0) return false;
    columns.push_back(c);
  } else {
    const QHeaderView* header = view_->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
      if (!header->isSectionHidden(header->logicalIndex(v))) columns.push_back(header->logicalIndex(v));
  }
  const int start = currentRow() + 1;
  for (int i = 0; i < rows; ++i) {
    const int r = (start + i) % rows;
    for (int c : columns) {
      const QString cell = proxy_->index(r, c).data().toString();
      const bool hit =
          wholeCell ? cell.compare(text, Qt::CaseInsensitive) == 0 : cell.contains(text, Qt::CaseInsensitive);
      if (!hit) continue;
      const QModelIndex idx = proxy_->index(r, c);
      view_->setCurrentIndex(idx);
      view_->scrollTo(idx);
      return true;
    }
  }
  return false;
}

void DataGrid::showFind() {
  if (!dialogs_) return;
  GridFindDialog dlg(*this, lastFind_, lastFindField_, lastFindWhole_, window());
  if (dialogs_->exec(dlg) != QDialog::Accepted || dlg.text().isEmpty()) return;
  lastFind_ = dlg.text();
  lastFindField_ = dlg.field();
  lastFindWhole_ = dlg.wholeCell();
  if (!findNext(lastFind_, lastFindField_, lastFindWhole_)) notFound(lastFind_);
}

void DataGrid::findAgain() {
  if (lastFind_.isEmpty()) {
    showFind();
    return;
  }
  if (!findNext(lastFind_, lastFindField_, lastFindWhole_)) notFound(lastFind_);
}

void DataGrid::notFound(const QString& text) {
  if (dialogs_)
    dialogs_->message(window(), QStringLiteral("没有找到“%1”！").arg(text), QStringLiteral("提示"),
                      Icon::Information);
}

void DataGrid::showPopup(const QPoint& pos) {
  if (!popup_) return;
  const QModelIndex i = view_->indexAt(pos);
  if (i.isValid()) view_->setCurrentIndex(i);
  popup_->popup(view_->viewport()->mapToGlobal(pos));
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier && dialogs_) {
      showFind();
      return true;
    }
    if (key->key() == Qt::Key_F3 && dialogs_) {
      findAgain();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      emit enterPressed();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

// ---- find dialog ---------------------------------------------------------------------------

GridFindDialog::GridFindDialog(const DataGrid& grid, const QString& text, const QString& field,
                               bool wholeCell, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("GridFindDialog"));
  setWindowTitle(QStringLiteral("查找"));
  text_ = new QLineEdit(text, this);
  text_->setObjectName(QStringLiteral("FindText"));
  text_->setMinimumWidth(220);
  field_ = new QComboBox(this);
  field_->setObjectName(QStringLiteral("FindField"));
  field_->addItem(QStringLiteral("全部列"), QString());
  for (const QString& f : grid.visibleFields()) field_->addItem(grid.title(f), f);
  field_->setCurrentIndex(std::max(0, field_->findData(field)));
  whole_ = new QCheckBox(QStringLiteral("整个单元格匹配"), this);
  whole_->setObjectName(QStringLiteral("FindWhole"));
  whole_->setChecked(wholeCell);

  auto* findButton = new QPushButton(QStringLiteral("查找"), this);
  findButton->setObjectName(QStringLiteral("FindNext"));
  findButton->setDefault(true);
  auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
  cancelButton->setObjectName(QStringLiteral("FindCancel"));
  connect(findButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("查找内容："), text_);
  form->addRow(QStringLiteral("查找范围："), field_);
  form->addRow(QString(), whole_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(findButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  text_->selectAll();
}

QString GridFindDialog::text() const {
  return text_->text();
}
QString GridFindDialog::field() const {
  return field_->currentData().toString();
}
bool GridFindDialog::wholeCell() const {
  return whole_->isChecked();
}

}  // namespace yl
