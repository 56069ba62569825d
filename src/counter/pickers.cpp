/*
 * Provides one list picker that serves each of the intake window's lookups. A PickerConfig names
 * the table, the value column and an optional initials column, and sets single or ticked choice,
 * numbering, the back and close buttons and the auto-popup button. Typing in the filter box
 * queries the table and refills the list through fillWith. In single mode a click stores
 * PickedValue, calls chosen and accepts. In ticked mode the ticked values are joined with "/" on
 * 确定, on a double-click or on Enter. The category picker's chosen fills the item picker's list
 * with that category's items.
 */
#include "counter/pickers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/sql.h"
#include "counter/intakesettings.h"
#include "platform/app.h"
#include "platform/filter.h"
#include "platform/keys.h"
#include "platform/showing.h"

namespace yl {

PickerDialog::PickerDialog(App& app, PickerConfig config, QWidget* parent)
    : QDialog(parent), app_(app), config_(std::move(config)) {
  setWindowTitle(config_.caption);
  resize(560, 420);
  auto* layout = new QVBoxLayout(this);

  auto* filterBox = new QGroupBox(config_.filterCaption, this);
  auto* fl = new QHBoxLayout(filterBox);
  // The label is added only when the config gives one; among the pickers here, only the tag picker
  // sets it.
  if (!config_.filterLabel.isEmpty()) fl->addWidget(new QLabel(config_.filterLabel, filterBox));
  Edit1 = new QLineEdit(filterBox);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  fl->addWidget(Edit1, 1);
  showAll = new QPushButton(QStringLiteral("显示全部"), filterBox);
  showAll->setObjectName(QStringLiteral("showAll"));
  fl->addWidget(showAll);
  layout->addWidget(filterBox);

  auto* listBox = new QGroupBox(config_.listCaption, this);
  auto* ll = new QVBoxLayout(listBox);
  ListView1 = new QListWidget(listBox);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  // Small icons: values side by side in rows 20 pixels high.
  ListView1->setViewMode(QListView::ListMode);
  ListView1->setFlow(QListView::LeftToRight);
  ListView1->setWrapping(true);
  ListView1->setResizeMode(QListView::Adjust);
  ListView1->setSpacing(2);
  ListView1->setUniformItemSizes(false);
  // Enter pressed on the list is caught in eventFilter, where it confirms ticks or chooses the
  // current item.
  ListView1->installEventFilter(this);
  ll->addWidget(ListView1);
  layout->addWidget(listBox, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The back button exists only when backCaption is set; the item picker creates it hidden.
  if (!config_.backCaption.isEmpty()) {
    backButton = new QPushButton(config_.backCaption, this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setVisible(config_.backVisible);
    buttons->addWidget(backButton);
    connect(backButton, &QPushButton::clicked, this, [this] {
      // Runs whichever dialog `previous` points to through the app; while it is null the button
      // does nothing.
      if (previous) app_.dialogs().exec(*previous);
    });
  }
  if (config_.autoPopupButton) {
    autoPopup = new QPushButton(QStringLiteral("设置自动弹出界面"), this);
    autoPopup->setObjectName(QStringLiteral("autoPopup"));
    buttons->addWidget(autoPopup);
    connect(autoPopup, &QPushButton::clicked, this, &PickerDialog::openAutoPopupSettings);
  }
  // Only ticked pickers get 确定, since single pickers choose on a click.
  if (config_.multiple) {
    okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    buttons->addWidget(okButton);
    connect(okButton, &QPushButton::clicked, this, &PickerDialog::confirmTicks);
  }
  if (!config_.closeCaption.isEmpty()) {
    closeButton = new QPushButton(config_.closeCaption, this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  }
  layout->addLayout(buttons);

  // Every change to the filter text queries the table again.
  connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
  // Clearing the box emits textChanged, and the query then lists every row.
  connect(showAll, &QPushButton::clicked, this, [this] { Edit1->clear(); });
  connect(ListView1, &QListWidget::itemClicked, this, &PickerDialog::ListView1Click);
  if (config_.multiple)
    connect(ListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { confirmTicks(); });
}

void PickerDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Pickers with resetOnFill clear PickedValue in fillWith instead; the others clear it here, once
  // per showing.
  if (!config_.resetOnFill) PickedValue.clear();
  ListView1->clear();
  // clear() on an empty box emits no textChanged, so the query is run directly; otherwise clearing
  // it triggers the query.
  if (Edit1->text().isEmpty())
    Edit1Change();
  else
    Edit1->clear();  // refills the list with every row
  Edit1->setFocus();
}

void PickerDialog::Edit1Change() {
  // Only trimFilter pickers drop spaces around the typed text; the others search with those spaces
  // included.
  const QString t = config_.trimFilter ? Edit1->text().trimmed() : Edit1->text();
  // The typed text searched literally: "%", "_" and the escape character match themselves.
  const QString pattern = QueryFilter::containsPattern(t);
  QString sql;
  Values values;
  // Table and column names come from the fixed configuration of each picker.
  const QString col = QLatin1Char('"') + config_.valueColumn + QLatin1Char('"');
  const QString table = QLatin1Char('"') + config_.table + QLatin1Char('"');
  // Offers only tags whose 状态1 and 状态2 are both 0, in id order.
  if (config_.freeTagsOnly) {
    sql = QStringLiteral(
              "select %1 from %2 where 状态1 = 0 and 状态2 = 0 and %1 like ? escape '\\' order by id")
              .arg(col, table);
    values = {pattern};
  } else if (config_.initialsColumn.isEmpty()) {
    sql = QStringLiteral("select %1 from %2 where %1 like ? escape '\\' order by id").arg(col, table);
    values = {pattern};
  } else {
    sql = QStringLiteral(
              "select %1 from %2 where (%1 like ? escape '\\') or (\"%3\" like ? escape '\\') order by id")
              .arg(col, table, config_.initialsColumn);
    values = {pattern, pattern};
  }
  QStringList found;
  for (const auto& r : rows(app_.db(), sql, values)) found << r.value(0).toString();
  fillWith(found);
}

void PickerDialog::fillWith(const QStringList& values) {
  // With resetOnFill, every refill forgets the last pick, including a refill pushed in by another
  // picker.
  if (config_.resetOnFill) PickedValue.clear();
  ListView1->clear();
  int n = 0;
  for (const QString& v : values) {
    ++n;
    // With numbering, the third value X shows as "3-X"; the bare value goes under Qt::UserRole,
    // which valueOf reads.
    auto* item = new QListWidgetItem(config_.numbered ? QString::number(n) + QLatin1Char('-') + v : v);
    item->setData(Qt::UserRole, v);
    // Keeps the width the text needs and fixes the row height at 20 pixels.
    item->setSizeHint(QSize(item->sizeHint().width(), 20));
    if (config_.multiple) item->setCheckState(Qt::Unchecked);
    ListView1->addItem(item);
  }
}

QString PickerDialog::valueOf(const QListWidgetItem* item) {
  return item->data(Qt::UserRole).toString();
}

void PickerDialog::ListView1Click(QListWidgetItem* item) {
  if (!item) return;
  if (config_.multiple) {
    // In ticked mode a click flips that row's tick and leaves the dialog open.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  choose(item);
}

void PickerDialog::choose(const QListWidgetItem* item) {
  // chosen runs with PickedValue already set, before accept closes the dialog.
  PickedValue = valueOf(item);
  chosen(PickedValue);
  accept();
}

void PickerDialog::confirmTicks() {
  QString joined;
  // Each ticked value gets a leading "/" in list order; mid(1) then drops the first one, so ticks
  // on A and C give "A/C" and no ticks give "".
  for (int i = 0; i < ListView1->count(); ++i)
    if (ListView1->item(i)->checkState() == Qt::Checked)
      joined += QLatin1Char('/') + valueOf(ListView1->item(i));
  joined = joined.trimmed();
  PickedValue = joined.mid(1);
  accept();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == ListView1 && e->type() == QEvent::KeyPress) {
    // In ticked mode Enter confirms the ticks. In single mode it chooses the current item only
    // where enterChooses is set, which only the colour picker does; otherwise the key goes on to
    // QDialog.
    if (isEnterKey(e)) {
      if (config_.multiple) {
        confirmTicks();
        return true;
      }
      if (config_.enterChooses && ListView1->currentItem()) {
        choose(ListView1->currentItem());
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

void PickerDialog::openAutoPopupSettings() {
  // The popup settings dialog is made per use and lives only for this call.
  Ttanchushezhi dlg(app_, this);
  app_.dialogs().exec(dlg);
}

namespace {

// The item picker matches 服装类型 or its 类型拼音 initials, trims the filter, and shows 上一步 hidden and
// 关闭.
PickerConfig itemConfig() {
  PickerConfig c;
  c.caption = QStringLiteral("选择服务项目");
  c.listCaption = QStringLiteral("请点击准备录入的服务项目");
  c.filterCaption = QStringLiteral("快速检索-服务项目(或拼音)包含");
  c.table = QStringLiteral("服装类型");
  c.valueColumn = QStringLiteral("服装类型");
  c.initialsColumn = QStringLiteral("类型拼音");
  c.trimFilter = true;
  c.backCaption = QStringLiteral("上一步");
  c.backVisible = false;
  c.closeCaption = QStringLiteral("关闭");
  return c;
}

// The category picker matches 服务项目 or 项目拼音 and sets no back or close caption.
PickerConfig categoryConfig() {
  PickerConfig c;
  c.caption = QStringLiteral("选择服务项目");
  c.listCaption = QStringLiteral("请点击合适的服务项目");
  c.filterCaption = QStringLiteral("快速检索-服务项目(或拼音)包含");
  c.table = QStringLiteral("服务项目");
  c.valueColumn = QStringLiteral("服务项目");
  c.initialsColumn = QStringLiteral("项目拼音");
  c.trimFilter = true;
  return c;
}

// Tables whose value column shares the table's name and whose initials are in 拼音, with 上一步 as the
// back caption.
PickerConfig simpleConfig(const char* caption, const char* list, const char* filter, const char* table) {
  PickerConfig c;
  c.caption = QString::fromUtf8(caption);
  c.listCaption = QString::fromUtf8(list);
  c.filterCaption = QString::fromUtf8(filter);
  c.table = QString::fromUtf8(table);
  c.valueColumn = c.table;
  c.initialsColumn = QStringLiteral("拼音");
  c.backCaption = QStringLiteral("上一步");
  return c;
}

}  // namespace

Tdanxuanleixing::Tdanxuanleixing(App& app, QWidget* parent) : PickerDialog(app, itemConfig(), parent) {}

Tdanxuanxiangmu::Tdanxuanxiangmu(App& app, QWidget* parent) : PickerDialog(app, categoryConfig(), parent) {}

// Lists the chosen category's items in id order and puts them in the item picker's list in place
// of a query.
void Tdanxuanxiangmu::chosen(const QString& value) {
  QStringList items;
  for (const auto& r :
       rows(app().db(), QStringLiteral("select 服装类型 from 服装类型 where 服务项目 = ? order by id"),
            {value}))
    items << r.value(0).toString();
  app().form<Tdanxuanleixing>().fillWith(items);
}

Tyanse::Tyanse(App& app, QWidget* parent)
    : PickerDialog(
          app,
          [] {
            auto c = simpleConfig("选择颜色", "请点击要选择的颜色", "快速筛选-颜色(或拼音)包含", "服装颜色");
            // The colour picker forgets its last pick whenever its list is refilled.
            c.resetOnFill = true;
            c.enterChooses = true;
            c.closeCaption = QStringLiteral("退出");
            return c;
          }(),
          parent) {}

Tpinpai::Tpinpai(App& app, QWidget* parent)
    : PickerDialog(
          app,
          [] {
            auto c = simpleConfig("选择品牌", "请点击要选择的品牌", "快速筛选-品牌(或拼音)包含", "品牌");
            c.resetOnFill = true;
            c.closeCaption = QStringLiteral("退出");
            return c;
          }(),
          parent) {}

Txiaci::Txiaci(App& app, QWidget* parent)
    : PickerDialog(
          app,
          [] {
            auto c = simpleConfig("选择备注(瑕疵)", "请点选常见备注/瑕疵（支持多选）,选择完毕点\"确定\"",
                                  "快速筛选-备注/瑕疵(或拼音)包含", "瑕疵");
            // Defects are ticked, not clicked, so one line can carry several of them joined by
            // "/".
            c.multiple = true;
            return c;
          }(),
          parent) {}

Tduoxuanfujian::Tduoxuanfujian(App& app, QWidget* parent)
    : PickerDialog(
          app,
          [] {
            auto c = simpleConfig("选择附件", "请点选要选择的附件（支持多选）,选择完毕点\"确定\"",
                                  "快速筛选-附件(或拼音)包含", "附件");
            c.multiple = true;
            return c;
          }(),
          parent) {}

Txuanxiepai::Txuanxiepai(App& app, QWidget* parent)
    : PickerDialog(
          app,
          [] {
            auto c = simpleConfig("选择牌号", "请点击要选择的牌号", "快速筛选", "鞋牌");
            c.filterLabel = QStringLiteral("牌号包含");
            // With no initials column, tags are matched only on their own text.
            c.initialsColumn.clear();
            c.trimFilter = true;
            // freeTagsOnly takes the first query branch, which lists only free tags.
            c.freeTagsOnly = true;
            // Tags are listed bare, without the "n-" prefix.
            c.numbered = false;
            c.closeCaption = QStringLiteral("退出");
            return c;
          }(),
          parent) {}

}  // namespace yl
