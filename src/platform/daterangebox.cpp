/*
 * Builds the date condition box and returns its widgets by value: a titled group box laid out in
 * one row as the from label, the first date, "到", the second date and, with withAll, the all-dates
 * switch, each under a fixed object name.
 */
#include "platform/daterangebox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace yl {

DateRangeBox dateRangeBox(QWidget* parent, const QString& title, const QString& fromLabel, bool withAll) {
  // all starts null and stays so without withAll, which the layout step below checks before adding
  // it.
  DateRangeBox r{new QGroupBox(title, parent), nullptr, nullptr, nullptr};
  r.box->setObjectName(QStringLiteral("GroupBox1"));
  auto* layout = new QHBoxLayout(r.box);
  r.from = new QDateEdit(r.box);
  r.from->setObjectName(QStringLiteral("DateTimePicker1"));
  r.to = new QDateEdit(r.box);
  r.to->setObjectName(QStringLiteral("DateTimePicker2"));
  for (QDateEdit* e : {r.from, r.to}) {
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    e->setMinimumWidth(110);
  }
  if (withAll) {
    r.all = new QCheckBox(QStringLiteral("查询全部日期"), r.box);
    r.all->setObjectName(QStringLiteral("CheckBox1"));
  }
  layout->addWidget(new QLabel(fromLabel, r.box));
  layout->addWidget(r.from);
  layout->addWidget(new QLabel(QStringLiteral("到"), r.box));
  layout->addWidget(r.to);
  if (r.all) layout->addWidget(r.all);
  return r;
}

}  // namespace yl
