#pragma once
// The date condition of a query window: a titled box (GroupBox1) holding "从"/"到" date boxes
// (DateTimePicker1, DateTimePicker2) and, where the window has one, the "查询全部日期" switch
// (CheckBox1).
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QWidget;

namespace yl {

struct DateRangeBox {
  QGroupBox* box;
  QDateEdit* from;
  QDateEdit* to;
  QCheckBox* all;  // null when not asked for
};

// Builds the box; `fromLabel` stands before the first date ("从" or "日期从"); `withAll` adds
// the "查询全部日期" switch after the second date.
DateRangeBox dateRangeBox(QWidget* parent, const QString& title, const QString& fromLabel, bool withAll);

}  // namespace yl
