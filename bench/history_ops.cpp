// The history windows over the five-year history: the first screen of each (the consumption
// history opens on every live line, the card histories on every row), the consumption
// history's quick-search keystrokes and its search of a month, the business overview's month
// and its "显示全部", and the active customers over a month and over every date.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "harness.h"
#include "platform/datagrid.h"
#include "reports/chedanlishifrm.h"
#include "reports/chongzhijilufrm.h"
#include "reports/danlishifrm.h"
#include "reports/guashilishifrm.h"
#include "reports/huoyuetongjifrm.h"
#include "reports/lineslist.h"
#include "reports/shuakajilufrm.h"
#include "reports/yewuyilanfrm.h"

namespace yl::bench {
namespace {

// Notes that a widget has been painted.
struct PaintSeen : QObject {
  bool seen = false;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) seen = true;
    return false;
  }
};

// Shows `w` (made by `make`) and lets the event loop lay out and paint `grid`; the window goes
// after the clock stops.
template <class W>
std::vector<double> timeWindow(int reps, const std::function<W*()>& make,
                               const std::function<DataGrid*(W*)>& gridOf) {
  std::vector<double> out;
  for (int i = -1; i < reps; ++i) {
    QElapsedTimer t;
    t.start();
    W* w = make();
    PaintSeen painted;
    gridOf(w)->view()->viewport()->installEventFilter(&painted);
    w->resize(1366, 700);
    w->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!painted.seen) gridOf(w)->view()->viewport()->repaint();
    if (i >= 0) out.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    delete w;
  }
  return out;
}

// Runs `work` on an open window and waits for the grid's next paint.
std::vector<double> timeOnScreen(int reps, DataGrid* grid, const std::function<void()>& work,
                                 const std::function<void()>& prepare = {}) {
  PaintSeen painted;
  grid->view()->viewport()->installEventFilter(&painted);
  return timeIt(
      reps,
      [&] {
        painted.seen = false;
        work();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!painted.seen) grid->view()->viewport()->repaint();
      },
      prepare);
}

void run(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  const QString last = ctx.today().toString(Qt::ISODate);
  const QString month = ctx.today().addDays(-29).toString(Qt::ISODate);
  const QString first = raw.text(QStringLiteral("select min(收衣日期) from 收衣明细"));
  const int reps = ctx.reps(10);
  const auto report = [&](const QString& operation, long long rows, const std::vector<double>& mine,
                          const std::vector<double>& sqlite) { ctx.report(operation, rows, mine, sqlite); };
  auto sqlite = [&](const std::vector<std::pair<QString, Values>>& statements) {
    long long rows = 0;
    auto ms = timeIt(reps, [&] {
      for (const auto& [sql, values] : statements) rows = raw.step(sql, values);
    });
    return std::make_pair(ms, rows);
  };
  const QString lines = [&] {
    Tdanlishi probe(app);
    return linesSelect(*probe.grid());
  }();
  const QString cancelledLines = [&] {
    Tchedanlishi probe(app);
    return linesSelect(*probe.grid());
  }();
  const QString allLines = QStringLiteral("select * from 收衣明细");
  const QString order = QStringLiteral(" order by 收衣日期, rid");
  auto pick = [](const char* column) {
    return std::make_pair(QStringLiteral("select distinct %1 from 收衣明细 where %1 <> '' order by %1")
                              .arg(QString::fromUtf8(column)),
                          Values{});
  };

  // Consumption history: opens on every live line, with three pick lists.
  {
    const auto [base, rows] =
        sqlite({pick("服装类型"),
                pick("会员卡号"),
                pick("会员类型"),
                {lines + QStringLiteral(" where 撤单标志 = ?") + order, {QStringLiteral("否")}}});
    report(QStringLiteral("history-consumption-open-all"), rows,
           timeWindow<Tdanlishi>(
               reps, [&] { return new Tdanlishi(app); }, [](Tdanlishi* w) { return w->grid(); }),
           base);
  }
  {
    auto* w = new Tdanlishi(app);
    w->resize(1366, 700);
    w->show();
    QCoreApplication::processEvents();
    auto* fuzzy = w->findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* number = w->findChild<QLineEdit*>(QStringLiteral("Edit1"));
    // A keystroke of the quick search: the fourth digit of a phone number.
    const QString like = QStringLiteral("%1380%");
    const auto [base, rows] =
        sqlite({{lines +
                     QStringLiteral(
                         " where (流水号 like ? or 会员卡号 like ? or 顾客姓名 like ? or 联系电话 like ?) "
                         "and 撤单标志 = ?") +
                     order,
                 {like, like, like, like, QStringLiteral("否")}}});
    report(QStringLiteral("history-consumption-quick-keystroke"), rows,
           timeOnScreen(
               reps, w->grid(), [&] { fuzzy->setText(QStringLiteral("1380")); },
               [&] { fuzzy->setText(QStringLiteral("138")); }),
           base);
    // Two characters are too few for the text index: every line is read, as SQLite does.
    const QString name =
        value(app.db(), QStringLiteral("select 顾客姓名 from 收衣明细 where length(顾客姓名) = 2 "
                                       "group by 顾客姓名 order by count(*) desc limit 1"))
            .toString();
    const QString like2 = QLatin1Char('%') + name + QLatin1Char('%');
    const auto [base4, rows4] =
        sqlite({{lines +
                     QStringLiteral(
                         " where (流水号 like ? or 会员卡号 like ? or 顾客姓名 like ? or 联系电话 like ?) "
                         "and 撤单标志 = ?") +
                     order,
                 {like2, like2, like2, like2, QStringLiteral("否")}}});
    report(QStringLiteral("history-consumption-quick-keystroke-2chars"), rows4,
           timeOnScreen(
               reps, w->grid(), [&] { fuzzy->setText(name); }, [&] { fuzzy->setText(name.left(1)); }),
           base4);
    const QString orderNo = value(app.db(), QStringLiteral("select max(收衣单号) from 收衣明细")).toString();
    const auto [base2, rows2] =
        sqlite({{lines + QStringLiteral(" where 收衣单号 = ? and 撤单标志 = ?") + order,
                 {orderNo, QStringLiteral("否")}}});
    report(QStringLiteral("history-consumption-order-keystroke"), rows2,
           timeOnScreen(
               reps, w->grid(), [&] { number->setText(orderNo); },
               [&] { number->setText(orderNo.left(orderNo.size() - 1)); }),
           base2);
    // The filtered search over the last month: taken in or handed out then.
    w->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))
        ->setDate(QDate::fromString(month, Qt::ISODate));
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))
        ->setDate(QDate::fromString(last, Qt::ISODate));
    auto* search = w->findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    const auto [base3, rows3] =
        sqlite({{lines +
                     QStringLiteral(
                         " where 撤单标志 = ? and (收衣日期 between ? and ? or 取衣日期 between ? and ?)") +
                     order,
                 {QStringLiteral("否"), month, last, month, last}}});
    report(QStringLiteral("history-consumption-search-month"), rows3,
           timeOnScreen(reps, w->grid(), [&] { search->click(); }), base3);
    delete w;
  }
  {
    const auto [base, rows] =
        sqlite({{cancelledLines + QStringLiteral(" where 撤单标志 = '是'") + order, {}}});
    report(QStringLiteral("history-cancellations-open-all"), rows,
           timeWindow<Tchedanlishi>(
               reps, [&] { return new Tchedanlishi(app); }, [](Tchedanlishi* w) { return w->grid(); }),
           base);
  }

  // Business overview: a month on open, every row with "显示全部".
  {
    const QString charges =
        QStringLiteral("select * from 充值记录 where 日期 between ? and ? and 新卡 = ? order by 日期, rid");
    const auto [base, rows] =
        sqlite({pick("服装类型"),
                {allLines + QStringLiteral(" where 收衣日期 between ? and ?") + order, {last, last}},
                {charges, {last, last, 1}},
                {charges, {last, last, 0}},
                {QStringLiteral("select * from 商品销售记录 where 日期 between ? and ? order by 日期, rid"),
                 {last, last}}});
    report(QStringLiteral("history-overview-open-day"), rows,
           timeWindow<Tyewuyilan>(
               reps, [&] { return new Tyewuyilan(app); }, [](Tyewuyilan* w) { return w->lines(); }),
           base);
    auto* w = new Tyewuyilan(app);
    w->resize(1366, 700);
    w->show();
    QCoreApplication::processEvents();
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))
        ->setDate(QDate::fromString(month, Qt::ISODate));
    const auto [base2, rows2] =
        sqlite({{allLines + QStringLiteral(" where 收衣日期 between ? and ?") + order, {month, last}},
                {charges, {month, last, 1}},
                {charges, {month, last, 0}},
                {QStringLiteral("select * from 商品销售记录 where 日期 between ? and ? order by 日期, rid"),
                 {month, last}}});
    report(QStringLiteral("history-overview-search-month"), rows2,
           timeOnScreen(reps, w->lines(),
                        [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); }),
           base2);
    const QString all = QStringLiteral("select * from 充值记录 where 新卡 = ? order by 日期, rid");
    const auto [base3, rows3] =
        sqlite({{allLines + order, {}},
                {all, {1}},
                {all, {0}},
                {QStringLiteral("select * from 商品销售记录 order by 日期, rid"), {}}});
    report(QStringLiteral("history-overview-show-all"), rows3,
           timeOnScreen(reps, w->lines(),
                        [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn2"))->click(); }),
           base3);
    delete w;
  }

  // Card histories: each opens on every row of every date.
  {
    const auto [base, rows] =
        sqlite({{QStringLiteral("select * from 充值记录 order by 日期, rid"), {}},
                {QStringLiteral("select count(*) from (select distinct 会员卡号 from 充值记录)"), {}}});
    report(QStringLiteral("history-charges-open-all"), rows,
           timeWindow<Tchongzhijilu>(
               reps, [&] { return new Tchongzhijilu(app); }, [](Tchongzhijilu* w) { return w->grid(); }),
           base);
  }
  {
    const auto [base, rows] =
        sqlite({{QStringLiteral("select * from 会员刷卡记录 order by 收衣日期, rid"), {}},
                {QStringLiteral("select count(*) from (select distinct 会员卡号 from 会员刷卡记录)"), {}}});
    report(QStringLiteral("history-card-uses-open-all"), rows,
           timeWindow<Tshuakajilu>(
               reps, [&] { return new Tshuakajilu(app); }, [](Tshuakajilu* w) { return w->grid(); }),
           base);
  }
  {
    const auto [base, rows] = sqlite({{QStringLiteral("select * from 挂失记录 order by 日期, rid"), {}}});
    report(QStringLiteral("history-lost-cards-open"), rows,
           timeWindow<Tguashilishi>(
               reps, [&] { return new Tguashilishi(app); }, [](Tguashilishi* w) { return w->grid(); }),
           base);
  }

  // Active customers above 100 over a month and over every date.
  {
    auto* w = new Thuoyuetongji(app);
    w->show();
    QCoreApplication::processEvents();
    w->findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("100"));
    auto* from = w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    w->findChild<QDateEdit*>(QStringLiteral("DateTimePicker2"))
        ->setDate(QDate::fromString(last, Qt::ISODate));
    const QString active = QStringLiteral(
        "select 会员卡号, 顾客姓名, 联系电话, round(sum(总价格), 2) as 消费总金额, round(sum(总次数), 2) as "
        "消费总次数 "
        "from 收衣明细 where 收衣日期 between ? and ? group by 会员卡号, 顾客姓名, 联系电话 having "
        "round(sum(总价格), "
        "2) > 100 or round(sum(总次数), 2) > 100 order by 会员卡号, 顾客姓名, 联系电话");
    for (const auto& [name, start] :
         {std::make_pair(QStringLiteral("history-active-customers-month"), month),
          std::make_pair(QStringLiteral("history-active-customers-all"), first)}) {
      from->setDate(QDate::fromString(start, Qt::ISODate));
      const auto [base, rows] = sqlite({{active, {start, last}}});
      report(name, rows,
             timeOnScreen(reps, w->grid(),
                          [&] { w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); }),
             base);
    }
    delete w;
  }
}
const Group group{"history", run};

}  // namespace
}  // namespace yl::bench
