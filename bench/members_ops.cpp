// The member file over the history's members: opening the member list until its first screen
// shows, one keystroke in its quick filter (an exact card, a part of a name), the mass-SMS
// picker with every member, and moving a lost card's member, the one with the most order
// lines, to a new number (on a copy of the history).
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <cstdio>
#include <memory>

#include "core/sql.h"
#include "harness.h"
#include "members/duanxinhuiyuanfrm.h"
#include "members/memberfile.h"
#include "members/xinhuiyuanfrm.h"

namespace yl::bench {
namespace {

void run(Context& ctx) {
  App& app = ctx.app();
  Raw& raw = ctx.raw();
  // Ten cards spread over the file, and a name with its first character, as keystrokes type.
  QStringList cards;
  {
    const auto all = rows(app.db(), QStringLiteral("select 会员卡号, 会员姓名 from 会员信息 order by rid"));
    if (all.empty()) {
      std::fprintf(stderr, "# members: the history holds no members\n");
      return;
    }
    for (size_t i = 0; i < 10; ++i) cards << all[i * all.size() / 10].value(0).toString();
  }
  QString name =
      raw.text(QStringLiteral("select 会员姓名 from 会员信息 where 会员姓名 <> ? order by rid limit 1"),
               {QString("")});
  const QString part = name.left(1);

  auto w = std::make_unique<Txinhuiyuan>(app);
  w->resize(1150, 560);
  const BoundQuery all = memberListQuery();
  ctx.report(QStringLiteral("members-list-open"), raw.step(all.sql, all.values),
             ctx.time(ctx.reps(10),
                      [&] {
                        w->hide();
                        w->show();
                        QCoreApplication::processEvents();
                      }),
             ctx.time(ctx.reps(10), [&] { raw.step(all.sql, all.values); }),
             QStringLiteral("every row stepped; the list reads the rows of its first screen"));

  // Each run types a different text, as keystrokes do.
  const auto byCard = [&](int i) {
    return memberListQuery(QStringLiteral("会员卡号"), cards[i % cards.size()]);
  };
  ctx.report(QStringLiteral("members-filter-card"), 1,
             ctx.time(ctx.reps(20),
                      [&](int i) {
                        w->Edit1->setText(cards[i % cards.size()]);
                        QCoreApplication::processEvents();
                      }),
             ctx.time(ctx.reps(20), [&](int i) {
               const BoundQuery q = byCard(i);
               raw.step(q.sql, q.values);
             }));
  w->ComboBox1->setCurrentIndex(1);  // 会员姓名
  const auto byName = [&](int i) { return memberListQuery(QStringLiteral("会员姓名"), i % 2 ? name : part); };
  ctx.report(QStringLiteral("members-filter-name"), raw.step(byName(0).sql, byName(0).values),
             ctx.time(ctx.reps(20),
                      [&](int i) {
                        w->Edit1->setText(i % 2 ? name : part);
                        QCoreApplication::processEvents();
                      }),
             ctx.time(ctx.reps(20), [&](int i) {
               const BoundQuery q = byName(i);
               raw.step(q.sql, q.values);
             }));
  w.reset();

  auto& picker = app.form<Tduanxinhuiyuan>();
  const BoundQuery members = allMembersByCardQuery();
  ctx.report(QStringLiteral("members-sms-list"), raw.step(members.sql, members.values),
             ctx.time(ctx.reps(10),
                      [&] {
                        picker.loadMembers(members.sql, members.values);
                        picker.show();
                        QCoreApplication::processEvents();
                        picker.hide();
                      }),
             ctx.time(ctx.reps(10), [&] { raw.step(members.sql, members.values); }));

  // The member with the most order lines moves to a new number again and again, on a copy of
  // the history (each move leaves its lost-card row behind).
  App scratch(ctx.scratchFolder(), std::make_unique<BenchDialogs>(), std::make_unique<FixedClock>(ctx.now()));
  scratch.dm().open(scratch.databaseFile());
  const auto most =
      rows(scratch.db(), QStringLiteral("select m.会员卡号, m.密码, count(*) from 收衣明细 l "
                                        "join 会员信息 m on m.会员卡号 = l.会员卡号 "
                                        "group by m.会员卡号 order by 3 desc, m.会员卡号 limit 1"));
  if (most.empty()) return;
  QString card = most.front().value(0).toString();
  const QString password = most.front().value(1).toString();
  const QString base = card;
  int moves = 0;
  ctx.report(QStringLiteral("members-renumber"), most.front().value(2).toLongLong(),
             ctx.time(ctx.reps(10), [&](int) {
               const QString to = QStringLiteral("%1R%2").arg(base).arg(++moves);
               if (replaceLostCard(scratch.db(), card, password, to, QStringLiteral("0001"), ctx.now()) !=
                   ReplaceResult::Replaced)
                 throw DbError(QStringLiteral("the card %1 was not renumbered").arg(card));
               card = to;
             }));
}

const Group group{"members", run};

}  // namespace
}  // namespace yl::bench
