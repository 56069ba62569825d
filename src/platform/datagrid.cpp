#include "platform/datagrid.h"

#include <sqlite3.h>

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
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
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/longwork.h"
#include "core/numbers.h"
#include "core/values.h"
#include "platform/dialogs.h"
#include "platform/gridrows.h"
#include "platform/keys.h"
#include "platform/tablecells.h"

namespace yl {

namespace {

// A load reads rows for at least this long, and until they fill the screen, before the grid
// first shows them (a keystroke in a search shows its first screen at once, however many
// rows match); the rest comes in steps of kStepMs between which the window paints and
// answers the next keystroke.
constexpr qint64 kFirstMs = 8;
constexpr qint64 kStepMs = 12;
// The first step of the rest waits this long after a load, so that the window paints the
// first screen before it (a window asks for its paint a few milliseconds after a change).
constexpr int kFirstStepDelayMs = 16;
constexpr long long kChunk = 2048;
// Rows read between two looks at the clock while reading in parts: a search whose matches lie
// far apart may step over thousands of lines for each of them.
constexpr long long kStepRows = 32;
// What the progress window says while the rest of a long result is read.
const QString kReadingText = QStringLiteral("正在读取数据，请稍候……");
// A request of a few kilobytes makes the C library gather the small blocks freed since the
// last one into free space, a few thousand at a time; letting go of a column's million texts
// without one leaves them all to be gathered at the next large request or release, with no
// paint for a tenth of a second. (The pointer is volatile so the pair is not left out.)
void gatherFreedBlocks() {
  void* volatile block = std::malloc(4096);
  std::free(block);
}
// Work over this many rows shows the wait cursor.
constexpr int kBusyRows = 100000;

class BusyCursor {
 public:
  explicit BusyCursor(long long rows, Qt::CursorShape shape = Qt::WaitCursor)
      : on_(rows >= kBusyRows && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (on_) QApplication::setOverrideCursor(shape);
  }
  ~BusyCursor() {
    if (on_) QApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool on_;
};

// The grids whose rows are still being read.
std::vector<DataGrid*>& loadingGrids() {
  static std::vector<DataGrid*> grids;
  return grids;
}

}  // namespace

void loadQuery(QSqlQueryModel& model, const QSqlDatabase& db, const QString& sql, const Values& values) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) throw engineError(db, q.lastError());
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw engineError(db, q.lastError());
  model.setQuery(std::move(q));
}

// ---- the statement of a load whose rows are still being read --------------------------------

class GridLoader {
 public:
  GridLoader(sqlite3* db, const QString& sql, const Values& values) : statement_(db, sql, values) {}
  ~GridLoader() {
    if (grid_) std::erase(loadingGrids(), grid_);
  }
  GridLoader(const GridLoader&) = delete;
  GridLoader& operator=(const GridLoader&) = delete;

  sqlite3_stmt* statement() const { return statement_.get(); }
  QStringList fields() const { return statement_.fields(); }
  // From now on the rest is read between paints: the cursor says so.
  void continueLater(DataGrid* grid) {
    busy_ = std::make_unique<BusyCursor>(kBusyRows, Qt::BusyCursor);
    grid_ = grid;
    loadingGrids().push_back(grid);
  }

 private:
  RowStatement statement_;
  std::unique_ptr<BusyCursor> busy_;
  DataGrid* grid_ = nullptr;
};

// ---- the rows as the query gave them, for code that reads the grid's model -------------------

class GridQueryModel : public QAbstractTableModel {
 public:
  explicit GridQueryModel(const std::unique_ptr<GridRows>& rows) : rows_(rows) {}
  void beginReset() { beginResetModel(); }
  void endReset(int shown) {
    shown_ = shown;
    endResetModel();
  }
  void grow(int shown) {
    beginInsertRows(QModelIndex(), shown_, shown - 1);
    shown_ = shown;
    endInsertRows();
  }
  void beginRemove(int row) { beginRemoveRows(QModelIndex(), row, row); }
  void endRemove() {
    --shown_;
    endRemoveRows();
  }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : shown_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_->columnCount();
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < rows_->columnCount())
      return rows_->fields()[section];
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= shown_ || (role != Qt::DisplayRole && role != Qt::EditRole))
      return QVariant();
    return rows_->value(index.row(), index.column());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

 private:
  const std::unique_ptr<GridRows>& rows_;
  int shown_ = 0;
};

// ---- the model the table shows: the rows in the order shown, titles, colours, alignment ------

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(const std::vector<GridColumn>& columns) : columns_(columns) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
  }

  const GridRows& rows() const { return *rows_; }
  GridRows& rows() { return *rows_; }
  // The same rows in the query's order under the query's field names.
  GridQueryModel& queryModel() { return query_; }
  const QCollator& collator() const { return collator_; }
  // The stored row shown at `row`.
  int stored(int row) const {
    return order_.empty() ? row : static_cast<int>(order_[static_cast<size_t>(row)]);
  }
  bool sorted() const { return !order_.empty(); }

  int sourceColumn(const QString& field) const { return field.isEmpty() ? -1 : rows_->column(field); }
  void setRowColour(GridRowColour colour) {
    rowColour_ = std::move(colour);
    if (shown_ > 0 && columnCount() > 0)
      emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1), {Qt::ForegroundRole});
  }
  QString fieldOf(int column) const {
    return column >= 0 && column < rows_->columnCount() ? rows_->fields()[column] : QString();
  }
  // The column definition shown in `column`, or null for a field the window did not list.
  const GridColumn* definition(int column) const {
    if (column < 0 || column >= static_cast<int>(definitionOf_.size()) || definitionOf_[column] < 0)
      return nullptr;
    return &columns_[static_cast<size_t>(definitionOf_[column])];
  }

  // Called after the rows or the column list changed.
  void refresh() {
    const int n = rows_->columnCount();
    definitionOf_.assign(static_cast<size_t>(n), -1);
    for (size_t i = 0; i < columns_.size(); ++i) {
      const int c = sourceColumn(columns_[i].field);
      if (c >= 0 && definitionOf_[static_cast<size_t>(c)] < 0)
        definitionOf_[static_cast<size_t>(c)] = static_cast<int>(i);
    }
    if (headerDataShown_) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, n - 1));
  }

  void reset(std::unique_ptr<GridRows> fresh) {
    beginResetModel();
    query_.beginReset();
    rows_ = std::move(fresh);
    order_.clear();
    shown_ = rows_->rowCount();
    headerDataShown_ = false;
    refresh();
    headerDataShown_ = true;
    query_.endReset(shown_);
    endResetModel();
  }
  // Shows rows read since the last call.
  void grow() {
    const int n = rows_->rowCount();
    if (n <= shown_) return;
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
    query_.grow(n);
  }
  // Takes out the row shown at `row`: from the rows, from the order shown and from both models.
  void removeRow(int row) {
    const int s = stored(row);
    beginRemoveRows(QModelIndex(), row, row);
    query_.beginRemove(s);
    rows_->removeRow(s);
    if (!order_.empty()) {
      order_.erase(order_.begin() + row);
      for (std::uint32_t& o : order_)
        if (o > static_cast<std::uint32_t>(s)) --o;
    }
    --shown_;
    query_.endRemove();
    endRemoveRows();
  }
  // Shows the stored rows in `order` (empty: as stored); the current row and the selection
  // follow their lines.
  void setOrder(std::vector<std::uint32_t> order) {
    if (order.empty() && order_.empty()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::uint32_t> at(static_cast<size_t>(rows_->rowCount()));
    for (size_t i = 0; i < at.size(); ++i) at[order.empty() ? i : order[i]] = static_cast<std::uint32_t>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
      to << (i.isValid() ? index(static_cast<int>(at[static_cast<size_t>(stored(i.row()))]), i.column())
                         : QModelIndex());
    order_ = std::move(order);
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : shown_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_->columnCount();
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
      if (const GridColumn* def = definition(section)) return def->title.isEmpty() ? def->field : def->title;
      return fieldOf(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= shown_) return QVariant();
    switch (role) {
      case Qt::DisplayRole:
        return rows_->text(stored(index.row()), index.column());
      case Qt::EditRole:
        return rows_->value(stored(index.row()), index.column());
      case Qt::ForegroundRole:
        if (rowColour_) {
          const QColor colour = rowColour_(GridRowView(*rows_, stored(index.row())));
          if (colour.isValid()) return QBrush(colour);
        }
        break;
      case Qt::TextAlignmentRole:
        if (const GridColumn* def = definition(index.column())) return QVariant::fromValue(def->alignment);
        break;
      default:
        break;
    }
    return QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

 private:
  const std::vector<GridColumn>& columns_;
  std::unique_ptr<GridRows> rows_ = std::make_unique<GridRows>();
  GridQueryModel query_{rows_};
  std::vector<std::uint32_t> order_;
  int shown_ = 0;
  std::vector<int> definitionOf_;
  GridRowColour rowColour_;
  bool headerDataShown_ = false;
  QCollator collator_{QLocale(QLocale::Chinese, QLocale::China)};
};

// ---- the footer row, drawn under the columns it belongs to --------------------------------

class GridFooter : public QWidget {
 public:
  GridFooter(DataGrid& grid, QTableView& view, GridModel& model)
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
    // While rows are still coming, counts and sums wait for the last of them.
    const bool loading = grid_.isLoading();
    for (int visual = 0; visual < header->count(); ++visual) {
      const int logical = header->logicalIndex(visual);
      if (header->isSectionHidden(logical)) continue;
      const QRect cell(left + header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                       height());
      p.setPen(line);
      p.drawLine(cell.right(), 0, cell.right(), height());
      const GridColumn* def = model_.definition(logical);
      if (!def || def->footer == FooterKind::None) continue;
      if (loading && def->footer != FooterKind::Text) continue;
      p.setPen(palette().color(QPalette::WindowText));
      p.drawText(cell.adjusted(4, 0, -4, 0), static_cast<int>(def->alignment),
                 loading ? def->footerText : text(def->field));
    }
  }

 private:
  void compute();

  DataGrid& grid_;
  QTableView& view_;
  GridModel& model_;
  QColor color_;
  QHash<QString, QString> cache_;
};

void GridFooter::compute() {
  cache_.clear();
  const GridRows& rows = model_.rows();
  for (const GridColumn& def : grid_.columns()) {
    switch (def.footer) {
      case FooterKind::None:
        break;
      case FooterKind::Text:
        cache_.insert(def.field, def.footerText);
        break;
      case FooterKind::Count:
        cache_.insert(def.field, QString::number(rows.rowCount()));
        break;
      case FooterKind::Sum: {
        const int c = model_.sourceColumn(def.field);
        cache_.insert(def.field, numText(c >= 0 ? rows.sum(c) : 0.0));
        break;
      }
    }
  }
  cache_.insert(QString(), QString());  // marks the cache filled even without footers
}

// ---- the table: reports when its scroll ranges have been laid out -------------------------

namespace {

class GridView : public LinedTable {
 public:
  using LinedTable::LinedTable;
  std::function<void()> onGeometries;

  // Lays the table out once after a batch of column moves, widths and hidings: each of them
  // alone lays it out again, measuring every column title each time.
  void batchColumns(const std::function<void()>& change) {
    ++holding_;
    change();
    if (--holding_ == 0 && held_) {
      held_ = false;
      updateGeometries();
    }
  }

 protected:
  void updateGeometries() override {
    if (holding_ > 0) {
      held_ = true;
      return;
    }
    QTableView::updateGeometries();
    if (onGeometries) onGeometries();
  }

 private:
  int holding_ = 0;
  bool held_ = false;
};

}  // namespace

// ---- DataGrid ------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  auto* view = new GridView(this);
  view_ = view;
  view_->setObjectName(QStringLiteral("view"));
  auto* titles = new TitleHeader(Qt::Horizontal, view_);
  titles->setSectionsClickable(true);
  view_->setHorizontalHeader(titles);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view_->setWordWrap(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  view_->horizontalHeader()->setMinimumSectionSize(8);
  view_->horizontalHeader()->setSectionsClickable(true);
  view_->horizontalHeader()->setSortIndicatorShown(true);
  view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  rows_ = std::make_unique<GridModel>(columns_);
  view_->setModel(rows_.get());
  view_->setItemDelegate(new CellDelegate(view_));

  footer_ = new GridFooter(*this, *view_, *rows_);
  footer_->hide();
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->hide();
  more_ = new QTimer(this);
  more_->setSingleShot(true);
  more_->setInterval(0);
  connect(more_, &QTimer::timeout, this, &DataGrid::loadMore);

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
  // The table refers to the model; let it go first. A statement still being read ends here.
  view_->setModel(nullptr);
  loader_.reset();
  // The table goes while the grid still stands: left to QWidget's destructor, it would be
  // hidden and laid out after this grid is gone, and call back into it (its scroll bar, its
  // clicks, its lay-out).
  delete view_;
  view_ = nullptr;
}

QString GridRowView::text(const QString& field) const {
  const int c = rows_.column(field);
  return c < 0 ? QString() : rows_.text(row_, c);
}

void DataGrid::setRowColour(GridRowColour colour) {
  rows_->setRowColour(std::move(colour));
}

void DataGrid::setColumns(std::vector<GridColumn> columns) {
  columns_ = std::move(columns);
  rows_->refresh();
  applyLayout();
  footer_->setVisible(hasFooter());
  footer_->invalidate();
}

void DataGrid::setModel(QAbstractItemModel* model) {
  for (auto& c : sourceConnections_) disconnect(c);
  model_ = model;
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
  auto fresh = std::make_unique<GridRows>();
  std::unique_ptr<GridLoader> loader;
  if (sqlite3* handle = sqliteHandle(db)) {
    // Stepped straight through SQLite on the program's own connection: no value is copied
    // twice. Inside a transaction, or with a sort to keep, every row is read at once;
    // otherwise a large result shows its first rows and reads the rest between paints.
    loader = std::make_unique<GridLoader>(handle, sql, values);
    fresh->start(loader->fields());
    const bool inParts = sqlite3_get_autocommit(handle) != 0 && keys_.empty();
    const int screen = std::max(
        64, view_->viewport()->height() / std::max(1, view_->verticalHeader()->defaultSectionSize()) + 2);
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    std::unique_ptr<BusyCursor> busy;  // a long read all at once shows the wait cursor
    // A read that lasts (every row at once, or a first row that SQLite must sort a long
    // history for) shows the progress window.
    const LongWork work(kReadingText, db, LongWork::Show::WhenLong);
    while (!done && !(inParts && clock.elapsed() >= kFirstMs && fresh->rowCount() >= screen)) {
      if (!busy && clock.elapsed() >= kStepMs * 10) busy = std::make_unique<BusyCursor>(kBusyRows);
      done = fresh->readStatement(loader->statement(), inParts ? kStepRows : kChunk);
    }
    if (done) loader.reset();
  } else {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw engineError(db, q.lastError());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw engineError(db, q.lastError());
    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i);
    fresh->start(fields);
    QVariantList row;
    while (q.next()) {
      row.clear();
      for (int i = 0; i < record.count(); ++i) row << q.value(i);
      fresh->appendRow(row);
    }
  }
  for (auto& c : sourceConnections_) disconnect(c);
  model_ = nullptr;
  more_->stop();
  loader_.reset();
  rows_->reset(std::move(fresh));
  loader_ = std::move(loader);
  std::erase_if(keys_, [this](const Key& k) { return k.column >= rows_->columnCount(); });
  if (loader_) {
    loader_->continueLater(this);
    more_->start(isVisible() ? kFirstStepDelayMs : 0);
  } else {
    loaded();
  }
  applyLayout();
  footer_->invalidate();
  // As with a freshly opened query, the first row is the current one.
  if (rows_->rowCount() > 0) setCurrentRow(0);
}

QAbstractItemModel* DataGrid::model() const {
  return model_ ? model_ : &rows_->queryModel();
}

void DataGrid::finishAllLoading() {
  const std::vector<DataGrid*> grids = loadingGrids();
  for (DataGrid* g : grids) g->finishLoading();
}

bool DataGrid::isLoading() const {
  return loader_ != nullptr;
}

void DataGrid::loadMore() {
  // Long work reading or writing on the connection lets the window paint between its steps;
  // reading on in one of them would step into that work. The rest comes after it.
  if (LongWork::running()) {
    more_->start(kStepMs);
    return;
  }
  QElapsedTimer clock;
  clock.start();
  if (readOn([&] { return clock.elapsed() < kStepMs; })) more_->start(0);
}

// Reads further rows of the last load() while `more` says so; true while rows are left.
bool DataGrid::readOn(const std::function<bool()>& more) {
  if (!loader_) return false;
  bool done = false;
  try {
    while (!done && more()) done = rows_->rows().readStatement(loader_->statement(), kStepRows);
  } catch (const DbError& e) {
    // The rows read so far stay; the operator learns why the rest is missing.
    done = true;
    if (dialogs_) dialogs_->message(window(), e.text(), QStringLiteral("错误"), Icon::Error);
  }
  rows_->grow();
  if (!done) return true;
  more_->stop();
  loader_.reset();
  loaded();
  return false;
}

void DataGrid::finishLoading() {
  if (!loader_) return;
  more_->stop();
  {
    BusyCursor busy(kBusyRows);
    // The rest of a million order lines takes a second or more: the progress window says so.
    LongWork work(kReadingText, LongWork::Show::WhenLong);
    work.watch(sqlite3_db_handle(loader_->statement()));
    try {
      rows_->rows().readStatement(loader_->statement(), -1);
    } catch (const DbError& e) {
      if (dialogs_) dialogs_->message(window(), e.text(), QStringLiteral("错误"), Icon::Error);
    }
    rows_->grow();
  }
  loader_.reset();
  loaded();
}

// Every row is in: the footer counts them all and a chosen order applies to them.
void DataGrid::loaded() {
  if (!keys_.empty()) applySort();
  footer_->invalidate();
}

void DataGrid::sourceReset() {
  readModel(false);
}

void DataGrid::sourceChanged() {
  readModel(true);
}

void DataGrid::readModel(bool keepRow) {
  const int row = keepRow ? currentRow() : -1;
  auto fresh = std::make_unique<GridRows>();
  if (model_) fresh->readModel(*model_);
  more_->stop();
  loader_.reset();
  rows_->reset(std::move(fresh));
  std::erase_if(keys_, [this](const Key& k) { return k.column >= rows_->columnCount(); });
  loaded();
  applyLayout();
  // As with a freshly opened query, the first row is the current one.
  const int n = rows_->rowCount();
  if (n > 0) setCurrentRow(row >= 0 && row < n ? row : 0);
}

void DataGrid::applySort() {
  if (keys_.empty()) {
    rows_->setOrder({});
    return;
  }
  finishLoading();
  const GridRows& rows = rows_->rows();
  BusyCursor busy(rows.rowCount());
  std::vector<SortKey> keys;
  for (const Key& k : keys_) keys.push_back({k.column, k.order == Qt::DescendingOrder});
  rows_->setOrder(sortedRows(rows, keys, rows_->collator()));
}

void DataGrid::applyLayout() {
  QHeaderView* header = view_->horizontalHeader();
  const int n = rows_->columnCount();
  static_cast<GridView*>(view_)->batchColumns([&] {
    int visual = 0;
    std::vector<bool> placed(static_cast<size_t>(n), false);
    for (const GridColumn& def : columns_) {
      const int logical = rows_->sourceColumn(def.field);
      if (logical < 0 || placed[static_cast<size_t>(logical)]) continue;
      placed[static_cast<size_t>(logical)] = true;
      if (header->visualIndex(logical) != visual) header->moveSection(header->visualIndex(logical), visual);
      ++visual;
      if (header->sectionSize(logical) != def.width) header->resizeSection(logical, def.width);
      if (header->isSectionHidden(logical) == def.visible) header->setSectionHidden(logical, !def.visible);
    }
    for (int logical = 0; logical < n; ++logical)
      if (!placed[static_cast<size_t>(logical)] && header->isSectionHidden(logical) != !columns_.empty())
        header->setSectionHidden(logical, !columns_.empty());
    if (keys_.empty())
      header->setSortIndicator(-1, Qt::AscendingOrder);
    else
      header->setSortIndicator(keys_.back().column, keys_.back().order);
  });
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
  const_cast<DataGrid*>(this)->finishLoading();
  return rows_->rowCount();
}

int DataGrid::currentRow() const {
  const QModelIndex i = view_->currentIndex();
  return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRow(int row) {
  if (row < 0) return;
  if (row >= rows_->rowCount()) {
    if (!isLoading()) return;
    finishLoading();
    if (row >= rows_->rowCount()) return;
  }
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
  const QModelIndex i = rows_->index(row, column);
  view_->setCurrentIndex(i);
  view_->scrollTo(i);
}

bool DataGrid::removeRow(int row) {
  if (row < 0 || row >= rows_->rowCount()) return false;
  rows_->removeRow(row);
  footer_->invalidate();
  // As a data set after a delete: the row that followed is current, or the last one.
  const int n = rows_->rowCount();
  if (n > 0) setCurrentRow(std::min(row, n - 1));
  return true;
}

bool DataGrid::locate(const QString& field, const QVariant& value) {
  const int c = rows_->sourceColumn(field);
  if (c < 0 || !value.isValid()) return false;
  for (int r = 0;; ++r) {
    // While rows are still being read they stand in the query's order, the order shown; they
    // are read on in growing steps, so a line far down costs few steps.
    if (r >= rows_->rowCount()) {
      readOn([&] { return rows_->rows().rowCount() <= r + r / 2; });
      if (r >= rows_->rowCount()) return false;
    }
    if (rows_->rows().value(rows_->stored(r), c) == value) {
      setCurrentRow(r);
      return true;
    }
  }
}

QVariant DataGrid::value(const QString& field) const {
  return value(currentRow(), field);
}

QVariant DataGrid::value(int row, const QString& field) const {
  const int c = rows_->sourceColumn(field);
  // A row already shown needs none of the rest read.
  if (row < 0 || c < 0 || (row >= rows_->rowCount() && row >= rowCount())) return QVariant();
  return rows_->rows().value(rows_->stored(row), c);
}

ShownRow DataGrid::shownRow(const QString& keyColumn, const QStringList& fields) const {
  ShownRow shown{keyColumn, value(keyColumn), {}};
  for (const QString& f : fields) shown.fields.emplace_back(f, value(f));
  return shown;
}

QString DataGrid::text(int row, const QString& field) const {
  const int c = rows_->sourceColumn(field);
  // A row already shown needs none of the rest read.
  if (row < 0 || c < 0 || (row >= rows_->rowCount() && row >= rowCount())) return QString();
  return rows_->rows().text(rows_->stored(row), c);
}

QString DataGrid::footerText(const QString& field) const {
  const_cast<DataGrid*>(this)->finishLoading();
  BusyCursor busy(rows_->rowCount());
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
    if (!header->isSectionHidden(logical)) out << rows_->fieldOf(logical);
  }
  return out;
}

QString DataGrid::title(const QString& field) const {
  const int c = rows_->sourceColumn(field);
  return c < 0 ? QString() : rows_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
}

int DataGrid::columnWidth(const QString& field) const {
  const int c = rows_->sourceColumn(field);
  return c < 0 ? 0 : view_->horizontalHeader()->sectionSize(c);
}

GridContent DataGrid::content(bool streamed) const {
  const int rows = rowCount();
  BusyCursor busy(rows);
  GridContent out;
  const QHeaderView* header = view_->horizontalHeader();
  const GridRows& store = rows_->rows();
  // Each distinct value of a column becomes its export cell once.
  struct Column {
    const ColumnValues* values;
    const PagedVector<std::uint32_t>* cells;
    std::vector<QVariant> cell;
    std::vector<bool> done;
  };
  auto columns = std::make_shared<std::vector<Column>>();
  for (int v = 0; v < header->count(); ++v) {
    const int logical = header->logicalIndex(v);
    if (header->isSectionHidden(logical)) continue;
    out.fields << rows_->fieldOf(logical);
    out.titles << rows_->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
    out.widths.push_back(header->sectionSize(logical));
    const GridColumn* def = rows_->definition(logical);
    out.alignments.push_back(def ? def->alignment : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    const ColumnValues& values = store.values(logical);
    columns->push_back({&values, &store.cells(logical), std::vector<QVariant>(values.size()),
                        std::vector<bool>(values.size())});
    LongWork::tick();  // a column of a million distinct values takes a moment to lay out
  }
  const GridModel* model = rows_.get();
  auto readRow = [columns, model](size_t r, std::vector<QVariant>& row) {
    const auto s = static_cast<size_t>(model->stored(static_cast<int>(r)));
    row.clear();
    for (Column& col : *columns) {
      const std::uint32_t id = (*col.cells)[s];
      if (!col.done[id]) {
        const ColumnValues& v = *col.values;
        // Blanks stay empty, numbers stay numbers, anything else is its shown text.
        if (v.blank(id))
          col.cell[id] = QVariant();
        else if (v.numeric(id) || (v.kind(id) == ColumnValues::Other && isNumericValue(v.value(id))))
          col.cell[id] = v.value(id);
        else
          col.cell[id] = v.text(id);
        col.done[id] = true;
      }
      row.push_back(col.cell[id]);
    }
  };
  if (streamed) {
    out.readRows = static_cast<size_t>(rows);
    out.readRow = readRow;
    out.letGoOfCells = [columns] {
      for (Column& col : *columns) {
        for (size_t id = 0; id < col.cell.size(); ++id) {
          if ((id & 4095) == 0) {
            LongWork::tick();
            gatherFreedBlocks();
          }
          if (col.done[id]) col.cell[id] = QVariant();
        }
        std::vector<QVariant>().swap(col.cell);
        std::vector<bool>().swap(col.done);
        LongWork::tick();
      }
    };
    return out;
  }
  out.rows.resize(static_cast<size_t>(rows));
  for (size_t r = 0; r < out.rows.size(); ++r) readRow(r, out.rows[r]);
  return out;
}

void DataGrid::sortBy(const QString& field, Qt::SortOrder order, bool add) {
  const int c = rows_->sourceColumn(field);
  if (c < 0) return;
  if (!add) keys_.clear();
  std::erase_if(keys_, [c](const Key& k) { return k.column == c; });
  keys_.push_back({c, order});
  applySort();
  applyLayout();
  if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
}

void DataGrid::clearSort() {
  keys_.clear();
  applySort();
  applyLayout();
}

void DataGrid::titleClicked(int section) {
  if (!sortable_) return;
  const bool add = QApplication::keyboardModifiers() & Qt::ControlModifier;
  Qt::SortOrder order = Qt::AscendingOrder;
  for (const auto& k : keys_)
    if (k.column == section && (add || keys_.size() == 1))
      order = k.order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  sortBy(rows_->fieldOf(section), order, add);
}

bool DataGrid::findNext(const QString& text, const QString& field, bool wholeCell) {
  const int rows = rowCount();
  if (text.isEmpty() || rows == 0) return false;
  std::vector<int> columns;
  if (!field.isEmpty()) {
    const int c = rows_->sourceColumn(field);
    if (c < 0) return false;
    columns.push_back(c);
  } else {
    const QHeaderView* header = view_->horizontalHeader();
    for (int v = 0; v < header->count(); ++v)
      if (!header->isSectionHidden(header->logicalIndex(v))) columns.push_back(header->logicalIndex(v));
  }
  BusyCursor busy(rows);
  const GridRows& store = rows_->rows();
  // Whether each distinct value's shown text matches, worked out when first met.
  std::vector<std::vector<std::int8_t>> hits;
  for (int c : columns) hits.emplace_back(store.values(c).size(), -1);
  const int start = currentRow() + 1;
  for (int i = 0; i < rows; ++i) {
    const int r = (start + i) % rows;
    const int s = rows_->stored(r);
    for (size_t k = 0; k < columns.size(); ++k) {
      const std::uint32_t id = store.id(s, columns[k]);
      std::int8_t& hit = hits[k][id];
      if (hit < 0) {
        const QString cell = store.values(columns[k]).text(id);
        hit = wholeCell ? cell.compare(text, Qt::CaseInsensitive) == 0
                        : cell.contains(text, Qt::CaseInsensitive);
      }
      if (!hit) continue;
      const QModelIndex idx = rows_->index(r, columns[k]);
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
  // The grid's find box answers as the desktop's own: Enter finds, Esc cancels.
  keepStandardKeys(this);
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
