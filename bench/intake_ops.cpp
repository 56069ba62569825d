// The intake window: opening the data module (which makes the search tables when the history
// lacks them), card Enter, one keystroke of the member search and of the walk-in search,
// opening the remark list, the copy dialog's list and adding a line. The walk-in search and the
// remark list also show what the statements over every order line take without the search
// tables ("-distinct-lines", SQLite alone).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "core/sql.h"
#include "counter/intakequeries.h"
#include "counter/shouyifrm.h"
#include "counter/xuanzeshoujianfrm.h"
#include "harness.h"
#include "members/cardrules.h"
#include "platform/radiogroup.h"
#include "shell/pointsforamount.h"
#include "shell/procedures.h"

namespace yl::bench {
namespace {

void run(Context& ctx) {
  Raw& raw = ctx.raw();
  // Each rep builds a new App on the same folder and opens the data module, so the time includes
  // opening the database; no row count is reported.
  ctx.report(QStringLiteral("intake-open"), 0, ctx.time(ctx.reps(10), [&] {
    App fresh(ctx.options().folder, std::make_unique<BenchDialogs>(),
              std::make_unique<FixedClock>(ctx.now()));
    fresh.dm().open(fresh.databaseFile());
  }));
  // The shared App is fetched only after the fresh ones used for timing have been destroyed.
  App& app = ctx.app();

  QStringList cards;
  for (const auto& r : rows(app.db(),
                            QStringLiteral("select 会员卡号 from 会员信息 where 会员类型 <> ? "
                                           "order by rid limit 200"),
                            {QStringLiteral("计次会员")}))
    cards << r.value(0).toString();
  // Walk-in keystrokes as typed: the first one or two characters of names and phones.
  QStringList keys;
  for (const auto& r :
       rows(app.db(), QStringLiteral("select 顾客姓名, 联系电话 from 收衣明细 where 会员卡号 is null "
                                     "or 会员卡号 = '' order by rid desc limit 20")))
    keys << r.value(0).toString().left(1) << r.value(0).toString().left(2) << r.value(1).toString().left(1)
         << r.value(1).toString().left(2);
  keys.removeAll(QString());
  // Without cards or keys, nothing after the opening is reported.
  if (cards.isEmpty() || keys.isEmpty()) {
    std::fprintf(stderr, "# intake: the history has no members or walk-in lines\n");
    return;
  }
  // Cycles through the cards by rep number.
  const auto card = [&](int i) { return cards[i % cards.size()]; };

  Tshouyi& w = app.form<Tshouyi>();
  w.show();
  QApplication::setActiveWindow(&w);
  QCoreApplication::processEvents();

  auto enter = [&](QWidget* target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  };
  const int reps = ctx.reps(20);
  // Returns the row count from raw.step, which the reports below use as their row figure.
  const auto step = [&raw](const BoundQuery& q) { return raw.step(q.sql, q.values); };
  // The row count is fixed at 1 for a single card lookup; the SQLite side runs the lost-card
  // query, then the member row twice.
  ctx.report(QStringLiteral("intake-card-enter"), 1,
             ctx.time(reps,
                      [&](int i) {
                        w.Edit1->setText(card(i));
                        enter(w.Edit1);
                      }),
             ctx.time(reps, [&](int i) {
               step(lostCardQuery(card(i)));
               step(memberByCard(card(i)));
               step(memberByCard(card(i)));  // leaving the box reads it again
             }));

  const QStringList digits = {"1", "3", "5", "13", "88", "9"};
  const auto digit = [&](int i) { return searchMembers(digits[i % digits.size()]); };
  // The row count comes from one untimed step of the first pattern, taken before either timing
  // starts.
  ctx.report(QStringLiteral("intake-member-search-key"), step(digit(0)),
             ctx.time(reps, [&](int i) { w.Edit8->setText(digits[i % digits.size()]); }),
             ctx.time(reps, [&](int i) { step(digit(i)); }));

  const auto history = [&](int i) { return intakeHistoryOfMember(card(i)); };
  Txuanzeshoujian& copy = app.form<Txuanzeshoujian>();
  ctx.report(QStringLiteral("intake-copy-list"), step(history(0)),
             ctx.time(reps,
                      [&](int i) {
                        const BoundQuery q = history(i);
                        // The dialog gets the same statement and values that the SQLite side
                        // steps.
                        copy.load(q.sql, q.values);
                      }),
             ctx.time(reps, [&](int i) { step(history(i)); }));

  // A member is loaded before lines are added, as in the program's own flow.
  w.Edit1->setText(cards.first());
  enter(w.Edit1);
  const QString item = raw.text(QStringLiteral("select 服装类型 from 服装类型 order by id limit 1"));
  ctx.report(QStringLiteral("intake-add-line"), 1,
             ctx.time(reps,
                      [&] {
                        w.Edit10->setText(item);
                        w.Edit12->setText(QStringLiteral("25"));
                        w.BitBtn2Click();
                      }),
             ctx.time(reps, [&] {
               step(priceItem(item));
               step(pointsRuleQuery());
             }));

  // The row figure is the stored remark count, from one untimed step.
  ctx.report(QStringLiteral("intake-remark-list"), step(storedRemarks()),
             ctx.time(reps,
                      [&] {
                        w.ComboBox5->showPopup();
                        w.ComboBox5->hidePopup();
                      }),
             ctx.time(reps, [&] { step(storedRemarks()); }));
  const QString remarksOverLines =
      QStringLiteral("select distinct 备注 from 收衣明细 where 备注 <> ? order by 备注");
  // SQLite only, with three reps and no program timing, to show the distinct scan over every line.
  ctx.report(QStringLiteral("intake-remark-distinct-lines"), raw.step(remarksOverLines, {QString("")}),
             ctx.time(ctx.reps(3), [&] { raw.step(remarksOverLines, {QString("")}); }));

  // The radio group is switched to index 1 before the walk-in keystrokes.
  w.RzRadioGroup1->setItemIndex(1);
  const auto walkIn = [&](int i) { return searchWalkIns(keys[i % keys.size()]); };
  // The same key as walkIn, wrapped by containing, for the two LIKE parameters of the scan over
  // the lines.
  const auto key = [&](int i) { return containing(keys[i % keys.size()]); };
  ctx.report(QStringLiteral("intake-walkin-search-key"), step(walkIn(0)),
             ctx.time(reps, [&](int i) { w.Edit19->setText(keys[i % keys.size()]); }),
             ctx.time(reps, [&](int i) { step(walkIn(i)); }));
  const QString walkInOverLines = QStringLiteral(
      "select distinct 顾客姓名, 联系电话 from 收衣明细 "
      "where (顾客姓名 like ? escape '\\') or (联系电话 like ? escape '\\')");
  // Rows and timings come from the distinct scan over every line, for comparison with the walk-in
  // search above.
  ctx.report(QStringLiteral("intake-walkin-distinct-lines"), raw.step(walkInOverLines, {key(0), key(0)}),
             ctx.time(ctx.reps(3), [&](int i) {
               raw.step(walkInOverLines, {key(i), key(i)});
             }));
}

// Registers run under the name "intake".
const Group group{"intake", run};

}  // namespace
}  // namespace yl::bench
