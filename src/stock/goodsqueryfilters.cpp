/*
 * Builds the date and goods-name filter boxes shared by the goods query windows. It resets them to
 * today with 查询全部日期 checked and the name list of the chosen journal. It also turns their state
 * into a QueryFilter on 日期 and on 商品编号 or 商品名称.
 */
#include "stock/goodsqueryfilters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSqlRecord>

#include "core/sql.h"
#include "platform/app.h"
#include "platform/formparts.h"
#include "stock/goodsqueries.h"
#include "stock/goodsui.h"

namespace yl {

GoodsQueryFilters addGoodsQueryFilters(QWidget* owner, QHBoxLayout* row) {
  auto* dates = new QGroupBox(QStringLiteral("日期条件"), owner);
  auto* dl = new QHBoxLayout(dates);
  // Members are from, to, allDates, goods; goods stays null until its own group box exists below.
  GoodsQueryFilters f{dateBox(dates, "DateTimePicker1"), dateBox(dates, "DateTimePicker2"),
                      new QCheckBox(QStringLiteral("查询全部日期"), dates), nullptr};
  f.allDates->setObjectName(QStringLiteral("CheckBox1"));
  dl->addWidget(new QLabel(QStringLiteral("从"), dates));
  dl->addWidget(f.from);
  dl->addWidget(new QLabel(QStringLiteral("到"), dates));
  dl->addWidget(f.to);
  dl->addWidget(f.allDates);
  row->addWidget(dates);
  auto* goods = new QGroupBox(QStringLiteral("商品名称(或条形码)条件"), owner);
  auto* gl = new QHBoxLayout(goods);
  f.goods = pickCombo(goods, "ComboBox1");
  f.goods->setMinimumWidth(140);
  gl->addWidget(f.goods);
  row->addWidget(goods);
  return f;
}

void resetGoodsQueryFilters(App& app, const GoodsQueryFilters& f, GoodsJournal journal) {
  f.from->setDate(app.clock().today());
  f.to->setDate(app.clock().today());
  f.allDates->setChecked(true);
  // The blocker keeps the combo's signals silent while its list is refilled, so handlers connected
  // to it don't run on a half-filled list.
  const QSignalBlocker block(f.goods);
  fillPickList(f.goods, QStringLiteral("全部商品名称"), rows(app.db(), goodsNamesIn(journal)));
}

QueryFilter goodsQueryFilter(const GoodsQueryFilters& f) {
  QueryFilter out;
  // The goods box is matched against both 商品编号 and 商品名称, so a typed code finds rows as a name
  // does.
  out.dateRange(QStringLiteral("日期"), f.from, f.to, f.allDates)
      .pickEntryOrText(QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称")}, f.goods);
  return out;
}

}  // namespace yl
