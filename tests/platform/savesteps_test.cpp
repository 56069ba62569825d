// The one shape of a counter save: a step that fails before the commit stops every later one
// and leaves nothing written; after the commit nothing undoes the save and the window is
// always cleared. The windows' own steps are tested with their windows.
#include "platform/savesteps.h"

#include <gtest/gtest.h>

#include "core/sql.h"
#include "support/shop.h"

using namespace yl;
using namespace yl::test;

namespace {

// The salesperson name the write inserts, which booked counts.
const QString kName = QStringLiteral("小王");
const QString kQuestion = QStringLiteral("保存成功！打印小票吗？点“是”打印；点“否”不打印！");
// When printing throws a DbError, this text is shown with the error's text on the next line; an
// empty text shows no box.
const QString kUnprinted = QStringLiteral("营业单已经保存，但小票未能打印！");

int booked(Shop& shop) {
  // 0 means the write was rolled back or never ran; 1 means the save committed.
  return value(shop.db(), QStringLiteral("select count(*) from 业务员 where 业务员 = ?"), {kName}).toInt();
}

// Steps that note their names in `ran`; the write books one salesperson.
SaveSteps notingSteps(Shop& shop, QStringList& ran) {
  // The steps hold references to shop and ran, so they must not outlive them; designated
  // initializers must follow the field order of SaveSteps.
  return {.check =
              [&ran] {
                ran << QStringLiteral("check");
                return true;
              },
          .write =
              [&shop, &ran](Transaction&) {
                ran << QStringLiteral("write");
                exec(shop.db(), QStringLiteral("insert into 业务员 (业务员) values (?)"), {kName});
              },
          .unsaved = [&ran](const DbError& e) { ran << QStringLiteral("unsaved ") + e.text(); },
          .notice = [&ran] { ran << QStringLiteral("notice"); },
          .sms = [&ran] { ran << QStringLiteral("sms"); },
          .printQuestion = kQuestion,
          .print = [&ran] { ran << QStringLiteral("print"); },
          .unprinted = kUnprinted,
          .clear = [&ran] { ran << QStringLiteral("clear"); }};
}

// The write as notingSteps has it, then `failure` thrown inside the transaction.
template <class E>
void failAfterWriting(SaveSteps& s, const E& failure) {
  // The earlier write is captured by value so the new one does not call itself; it inserts first,
  // so only a rollback can undo the insert.
  s.write = [write = s.write, failure](Transaction& tx) {
    write(tx);
    throw failure;
  };
}

struct Box {
  QString title, text;
  bool operator==(const Box&) const = default;
};

std::vector<Box> boxes(Shop& shop) {
  std::vector<Box> out;
  for (const DialogCall& c : shop.dialogs().messages()) {
    // Every message box is expected to carry the error icon, whatever its title.
    EXPECT_EQ(c.icon, Icon::Error) << c.text.toStdString();
    out.push_back({c.title, c.text});
  }
  return out;
}

}  // namespace

TEST(SaveSteps, AFailureBeforeTheCommitStopsEveryLaterStepAndKeepsNothing) {
  struct Case {
    const char* what;
    std::function<void(SaveSteps&, QStringList&)> fail;
    QStringList ran;
    std::vector<Box> boxes;
  };
  // A refusing check stops silently, a DbError before or inside the transaction goes to unsaved,
  // and a SaveRefused from the write shows its own box instead of unsaved.
  const std::vector<Case> cases = {
      {"a check refuses (its box is the window's)",
       [](SaveSteps& s, QStringList& ran) {
         s.check = [&ran] {
           ran << QStringLiteral("check");
           return false;
         };
       },
       {"check"},
       {}},
      {"a read before the transaction fails",
       [](SaveSteps& s, QStringList& ran) {
         s.check = [&ran]() -> bool {
           ran << QStringLiteral("check");
           throw DbError(QStringLiteral("数据库正被其他程序使用，请稍后再试！"));
         };
       },
       {"check", "unsaved 数据库正被其他程序使用，请稍后再试！"},
       {}},
      {"the card changed meanwhile",
       [](SaveSteps& s, QStringList&) {
         failAfterWriting(s, SaveRefused(QStringLiteral("此卡号已经挂失，不能使用！")));
       },
       {"check", "write"},
       {{QStringLiteral("提示"), QStringLiteral("此卡号已经挂失，不能使用！")}}},
      {"a write fails",
       [](SaveSteps& s, QStringList&) {
         failAfterWriting(s, DbError(QStringLiteral("磁盘已满，数据没有保存！请腾出磁盘空间后再试！")));
       },
       {"check", "write", "unsaved 磁盘已满，数据没有保存！请腾出磁盘空间后再试！"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    QStringList ran;
    SaveSteps steps = notingSteps(shop, ran);
    c.fail(steps, ran);
    EXPECT_FALSE(runSave(shop.app(), nullptr, steps));
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(boxes(shop), c.boxes);
    EXPECT_EQ(booked(shop), 0) << "the write is rolled back";
  }
}

// After the commit: notice, SMS and clear always run, and print runs only on a yes; an SMS failure
// skips just that step, and a print DbError shows the unprinted box unless its text is empty.
TEST(SaveSteps, AfterTheCommitNothingUndoesTheSaveAndTheWindowIsCleared) {
  const QString unreadable = QStringLiteral("数据库文件已损坏！");
  struct Case {
    const char* what;
    bool print;  // the answer to the print question
    std::function<void(SaveSteps&)> change;
    QStringList ran;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"printed", true, [](SaveSteps&) {}, {"check", "write", "notice", "sms", "print", "clear"}, {}},
      {"not printed", false, [](SaveSteps&) {}, {"check", "write", "notice", "sms", "clear"}, {}},
      {"the SMS fails",
       true,
       [](SaveSteps& s) { s.sms = [] { throw std::runtime_error("gateway"); }; },
       {"check", "write", "notice", "print", "clear"},
       {}},
      {"the receipt cannot be read",
       true,
       [&](SaveSteps& s) { s.print = [&] { throw DbError(unreadable); }; },
       {"check", "write", "notice", "sms", "clear"},
       {{QStringLiteral("错误"), kUnprinted + QLatin1Char('\n') + unreadable}}},
      {"the receipt cannot be read, a window without its own box for it",
       true,
       [&](SaveSteps& s) {
         s.print = [&] { throw DbError(unreadable); };
         s.unprinted.clear();
       },
       {"check", "write", "notice", "sms", "clear"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    QStringList ran;
    SaveSteps steps = notingSteps(shop, ran);
    c.change(steps);
    shop.dialogs().answer(c.print);
    EXPECT_TRUE(runSave(shop.app(), nullptr, steps));
    EXPECT_EQ(ran, c.ran);
    // Besides any message boxes there is exactly one other dialog, the yes/no print question, and
    // it comes first.
    ASSERT_EQ(shop.dialogs().calls().size() - shop.dialogs().messages().size(), 1u);
    EXPECT_EQ(shop.dialogs().calls().front().kind, QStringLiteral("yesNo"));
    EXPECT_EQ(shop.dialogs().calls().front().title, QStringLiteral("询问"));
    EXPECT_EQ(shop.dialogs().calls().front().text, kQuestion);
    EXPECT_EQ(boxes(shop), c.boxes);
    EXPECT_EQ(booked(shop), 1);
  }
}

TEST(SaveSteps, AnErrorAfterTheCommitIsNeverToldAsAnUnsavedSave) {
  // The last-resort box shows it; the save stands.
  Shop shop;
  QStringList ran;
  SaveSteps steps = notingSteps(shop, ran);
  // The throwing clear notes nothing, so "clear" is missing from ran below; the DbError escapes
  // runSave instead of reaching unsaved.
  steps.clear = [] { throw DbError(QStringLiteral("数据库正被其他程序使用，请稍后再试！")); };
  shop.dialogs().answer(false);
  EXPECT_THROW(runSave(shop.app(), nullptr, steps), DbError);
  EXPECT_EQ(ran, (QStringList{"check", "write", "notice", "sms"}));
  EXPECT_EQ(booked(shop), 1);
}

TEST(SaveSteps, AWindowsOwnRefusalFromTheWriteIsRolledBackAndLeftToItsCatch) {
  // The recharge catches its card refusal around runSave to clear the member it showed.
  Shop shop;
  QStringList ran;
  SaveSteps steps = notingSteps(shop, ran);
  // An exception of another type thrown in the write is rolled back and passed on to the caller
  // without any dialog.
  failAfterWriting(steps, std::logic_error("card refused"));
  EXPECT_THROW(runSave(shop.app(), nullptr, steps), std::logic_error);
  EXPECT_EQ(ran, (QStringList{"check", "write"}));
  EXPECT_TRUE(shop.dialogs().calls().empty());
  EXPECT_EQ(booked(shop), 0);
}
