// The database refusing a save, as an operator meets it: the file held by another program, a
// full disk, a folder that cannot be written. The box says what happened in Chinese; SQLite's
// own English text never reaches it, and the save is not made.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "platform/datagrid.h"
#include "shell/caozuorenyuanfrm.h"
#include "shell/mainfrm.h"
#include "shell/xinzengcaozuorenyuanfrm.h"
#include "shellhelpers.h"
#include "support/childprocess.h"
#include "support/mainwindowfixture.h"
#include "support/otherprogramlock.h"

using namespace yl;
using namespace yl::test;

namespace {

const QString kHeld = QStringLiteral("数据库正被其他程序使用，请稍后再试！");
const QString kFull = QStringLiteral("磁盘已满，数据没有保存！请腾出磁盘空间后再试！");
const QString kReadOnly =
    QStringLiteral("数据库文件不能写入，数据没有保存！请检查数据库文件和文件夹的权限！");

bool hasLatinLetters(const QString& text) {
  return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// The administrator adds operator 0005 named `name` in 新增操作人员 and presses 保存. Returns
// the one error box's text, or why there was not exactly one.
QString addOperatorThroughTheWindow(Shop& shop, TMAIN& main, const QString& name,
                                    const std::function<void()>& beforeSave) {
  main.action(QStringLiteral("N2"))->trigger();
  auto* list = main.findChild<Tcaozuorenyuan*>();
  if (!list) return QStringLiteral("no operator list");
  clickNamed(list, QStringLiteral("BitBtn1"));
  auto* w = main.findChild<Txinzengcaozuorenyuan*>();
  if (!w) return QStringLiteral("no new operator window");
  setText(findControl(w, QStringLiteral("Edit1")), QStringLiteral("0005"));
  setText(findControl(w, QStringLiteral("Edit2")), name);
  beforeSave();
  clickNamed(w, QStringLiteral("BitBtn1"));
  const auto m = shop.dialogs().messages();
  if (m.size() != 1) return QStringLiteral("%1 boxes").arg(m.size());
  if (m[0].title != QStringLiteral("错误") || m[0].icon != Icon::Error)
    return QStringLiteral("not an error box");
  // The typed input stays for the next try.
  if (find<QLineEdit>(w, QStringLiteral("Edit2"))->text() != name) return QStringLiteral("input lost");
  return m[0].text;
}

int operators(Shop& shop, const QString& code) {
  return value(shop.db(), QStringLiteral("select count(*) from 操作员 where 操作员 = ?"), {code}).toInt();
}

}  // namespace

TEST(DatabaseFailure, ASaveTheDatabaseRefusesTellsTheOperatorWhyInChinese) {
  // A name long enough that the save must grow the file.
  const QString longName = QString(3000, QChar(0x738b));
  struct Case {
    const char* what;
    QString expected;
    QString name;
    // Runs the save under the failing condition and returns the box text (or why not).
    std::function<QString(Shop&, TMAIN&, const QString&)> run;
  };
  const std::vector<Case> cases = {
      {"held by another program", kHeld, QStringLiteral("小李"),
       [](Shop& shop, TMAIN& main, const QString& name) {
         std::unique_ptr<OtherProgramLock> lock;
         return addOperatorThroughTheWindow(shop, main, name,
                                            [&] { lock = std::make_unique<OtherProgramLock>(shop); });
       }},
      {"disk full", kFull, longName,
       [](Shop& shop, TMAIN& main, const QString& name) {
         const qint64 size = QFileInfo(shop.app().databaseFile()).size();
         QString text;
         const int rc = runInChild({.fileSizeLimit = size}, [&] {
           text = addOperatorThroughTheWindow(shop, main, name, [] {});
           return text == kFull ? 0 : 1;
         });
         return rc == 0 ? kFull : QStringLiteral("child ended %1").arg(rc);
       }},
      {"folder cannot be written", kReadOnly, QStringLiteral("小李"),
       [](Shop& shop, TMAIN& main, const QString& name) {
         // The program runs as a user who may read the shop's files but not add a file beside
         // the database (its journal).
         ::chmod(QFile::encodeName(shop.folder()).constData(), 0755);
         ::chmod(QFile::encodeName(shop.path(QStringLiteral("database"))).constData(), 0755);
         ::chmod(QFile::encodeName(shop.app().databaseFile()).constData(), 0644);
         const int rc = runInChild({.asNobody = true}, [&] {
           return addOperatorThroughTheWindow(shop, main, name, [] {}) == kReadOnly ? 0 : 1;
         });
         return rc == 0 ? kReadOnly : QStringLiteral("child ended %1").arg(rc);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MainWindowFixture f;
    Shop& shop = f.shop;
    TMAIN& main = f.main;
    const QString text = c.run(shop, main, c.name);
    EXPECT_EQ(text, c.expected);
    EXPECT_FALSE(hasLatinLetters(text)) << text.toStdString();
    EXPECT_EQ(operators(shop, QStringLiteral("0005")), 0);
  }
}

// What the engine reports beyond the everyday failures: still a Chinese sentence, the column
// of a constraint named as the shop's data name it.
TEST(DatabaseFailure, EveryKindOfEngineFailureReadsInChinese) {
  const struct {
    int code;
    const char* engineText;
    int systemErrno;
    const char* expected;
  } cases[] = {
      {5, "database is locked", 0, "数据库正被其他程序使用，请稍后再试！"},
      {262, "database table is locked", 0, "数据库正被其他程序使用，请稍后再试！"},
      {13, "database or disk is full", 0, "磁盘已满，数据没有保存！请腾出磁盘空间后再试！"},
      {778, "disk I/O error", EFBIG, "磁盘已满，数据没有保存！请腾出磁盘空间后再试！"},
      {8, "attempt to write a readonly database", 0,
       "数据库文件不能写入，数据没有保存！请检查数据库文件和文件夹的权限！"},
      {11, "database disk image is malformed", 0, "数据库文件已经损坏！请用备份的数据恢复！"},
      {26, "file is not a database", 0, "数据库文件已经损坏！请用备份的数据恢复！"},
      {266, "disk I/O error", EIO, "读写数据库文件时磁盘出错！请检查磁盘后再试！"},
      {2067, "UNIQUE constraint failed: 操作员.操作员", 0, "操作员的“操作员”已经存在，不能重复，没有保存！"},
      {1299, "NOT NULL constraint failed: 会员信息.会员卡号", 0, "会员信息的“会员卡号”不能为空，没有保存！"},
      {275, "CHECK constraint failed: x > 0", 0, "数据不符合数据库的要求，没有保存！"},
      {1, "no such table: 会员参数", 0, "数据库操作失败（错误代码1）！"},
      {25, "parameter count mismatch", 0, "数据库操作失败（错误代码25）！"},
      {-1, "Driver not loaded", 0, "数据库操作失败！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engineText);
    const QString text = engineError(c.code, QString::fromUtf8(c.engineText), c.systemErrno).text();
    EXPECT_EQ(text, QString::fromUtf8(c.expected));
    EXPECT_FALSE(hasLatinLetters(text));
  }
}
