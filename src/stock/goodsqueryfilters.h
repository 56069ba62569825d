#pragma once
// The filter row both goods journal queries start with: the date range with "查询全部日期" and
// the goods pick list whose first entry "全部商品名称" stands for all goods.
#include "platform/filter.h"
#include "stock/goodsqueries.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QString;
class QWidget;

namespace yl {

class App;

struct GoodsQueryFilters {
  QDateEdit* from;
  QDateEdit* to;
  QCheckBox* allDates;
  QComboBox* goods;
};

// Adds the two filter groups to `row`, their controls named DateTimePicker1, DateTimePicker2,
// CheckBox1 and ComboBox1.
GoodsQueryFilters addGoodsQueryFilters(QWidget* owner, QHBoxLayout* row);
// Today in both pickers, all dates, and the pick list refilled from the journal's names.
void resetGoodsQueryFilters(App& app, const GoodsQueryFilters& f, GoodsJournal journal);
// The rows of the date range (on 日期) and of the goods picked or typed (by 商品编号 or
// 商品名称); only "全部商品名称" stands for all goods.
QueryFilter goodsQueryFilter(const GoodsQueryFilters& f);

}  // namespace yl
