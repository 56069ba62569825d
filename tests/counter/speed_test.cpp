// Times of the intake operations an operator waits on, on a five-year history named by
// YL_BENCH_DB (run with --gtest_also_run_disabled_tests). Prints p50 and p95 in ms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>

#include "core/searchtables.h"
#include "core/sql.h"
#include "counter/shouyifrm.h"
#include "counter/xuanzeshoujianfrm.h"
#include "platform/datagrid.h"
#include "platform/radiogroup.h"
#include "support/drivers.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// Sorts its own copy of the samples and reads the medians by index; with 40 samples p50 is element
// 20 and p95 is element 38, and at least one sample is needed.
void report(const char* what, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const double p50 = ms[ms.size() / 2];
  // The min keeps the p95 index inside the vector; with 20 samples 20*95/100 is 20, which is
  // capped to 19, the last.
  const double p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  std::printf("%-28s p50 %7.2f ms  p95 %7.2f ms\n", what, p50, p95);
}

// Calls f n times with the run index and records each call's wall time in milliseconds, keeping
// fractions from the nanosecond count.
template <class F>
std::vector<double> timed(int n, F f) {
  std::vector<double> ms;
  for (int i = 0; i < n; ++i) {
    QElapsedTimer t;
    t.start();
    f(i);
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  return ms;
}

}  // namespace

TEST(IntakeSpeed, DISABLED_FiveYears) {
  const QString source = qEnvironmentVariable("YL_BENCH_DB");
  ASSERT_FALSE(source.isEmpty()) << "YL_BENCH_DB names the five-year database";
  Shop shop;
  // The database is closed and its file removed before the copy, since QFile::copy does not
  // overwrite an existing file.
  shop.app().dm().close();
  QFile::remove(shop.app().databaseFile());
  ASSERT_TRUE(QFile::copy(source, shop.app().databaseFile()));
  QElapsedTimer open;
  open.start();
  // Only this first open is timed; the later measurements run on the opened copy.
  shop.app().dm().open(shop.app().databaseFile());
  std::printf("%-28s %7.0f ms (once, builds the search tables when missing)\n", "open",
              open.nsecsElapsed() / 1e6);

  Tshouyi& w = shop.app().form<Tshouyi>();
  w.show();
  QApplication::setActiveWindow(&w);
  report("card Enter", timed(40, [&](int i) {
           // Card numbers run from V00001 as five zero-padded digits (i = 0 gives V00001); 40 runs
           // touch V00001 to V00040.
           w.Edit1->setText(QStringLiteral("V%1").arg(i % 5000 + 1, 5, 10, QLatin1Char('0')));
           pressEnter(w.Edit1);
         }));
  // Only the text change is timed, so the figure covers whatever the box does on each edit.
  report("member search keystroke", timed(40, [&](int i) { w.Edit8->setText(QString::number(i % 10)); }));
  report("copy dialog list", timed(40, [&](int i) {
           Txuanzeshoujian& d = shop.app().form<Txuanzeshoujian>();
           d.load(QStringLiteral("select 收衣日期, 会员卡号, 顾客姓名, 联系电话, 服装类型, 备注, 折前价格, "
                                 "次数, 业务员, 技师, "
                                 "助理, 会员类型 from 收衣明细 where (会员卡号 = ?) and (撤单标志 = ?) "
                                 "order by 收衣日期 desc, rid desc"),
                  {QStringLiteral("V%1").arg(i % 5000 + 1, 5, 10, QLatin1Char('0')), QStringLiteral("否")});
         }));
  // One card is entered before the timing, so every timed line is added under the same member.
  w.Edit1->setText(QStringLiteral("V00001"));
  pressEnter(w.Edit1);
  report("adding a line", timed(40, [&](int) {
           w.Edit10->setText(QStringLiteral("洗发"));
           w.Edit12->setText(QStringLiteral("25"));
           w.BitBtn2Click();
         }));
  report("remark drop-down", timed(20, [&](int) {
           w.ComboBox5->showPopup();
           w.ComboBox5->hidePopup();
         }));
  chooseRadio(w.RzRadioGroup1, 1);
  const QStringList keys = {"顾", "1", "客", "8", "顾客1", "13800"};
  report("walk-in search keystroke", timed(40, [&](int i) { w.Edit19->setText(keys[i % keys.size()]); }));
  // The same statement read row by row without a grid, for comparison.
  report("walk-in statement alone", timed(40, [&](int i) {
           // The key is wrapped in % on both sides so the like matches it anywhere in the name or
           // the phone number.
           const QString t = QLatin1Char('%') + keys[i % keys.size()] + QLatin1Char('%');
           rows(shop.db(),
                QStringLiteral("select distinct 顾客姓名, 联系电话 from 顾客索引 "
                               "where (顾客姓名 like ? escape '\\') or (联系电话 like ? escape '\\')"),
                {t, t});
         }));
}

TEST(IntakeSpeed, DISABLED_HistoryDeletionWithSearchTables) {
  const QString source = qEnvironmentVariable("YL_BENCH_DB");
  ASSERT_FALSE(source.isEmpty());
  Shop shop;
  shop.app().dm().close();
  QFile::remove(shop.app().databaseFile());
  ASSERT_TRUE(QFile::copy(source, shop.app().databaseFile()));
  shop.app().dm().open(shop.app().databaseFile());
  QElapsedTimer t;
  // The timer starts before the transaction, so the printed time covers the delete and its commit.
  t.start();
  {
    Transaction tx(shop.db());
    // exec returns the number of rows deleted, which is printed with the time.
    const int n = exec(shop.db(), QStringLiteral("delete from 收衣明细 where 收衣日期 < ?"),
                       {QStringLiteral("2023-12-12")});
    tx.commit();
    std::printf("deleted %d lines in %.0f ms\n", n, t.nsecsElapsed() / 1e6);
  }
}
