/*
 * Tests that the file dialogs opened through QtDialogs start in the expected folder and show
 * Chinese headers, sizes, types, dates and labels. Each test passes `look` a call that opens a
 * dialog. `look` queues a callback that runs inside the dialog's own event loop, reads the
 * dialog's tree view into a Seen and then rejects the dialog so the call returns. The fixture
 * builds a temporary backup folder holding a Chinese-named subfolder and a 3000-byte file, and
 * expectChinese checks a Seen against it.
 */
#include "platform/qtdialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "support/drivers.h"

using namespace yl;
using namespace yl::test;

namespace {

// What the open file dialog showed, read while it waits for the operator.
struct Seen {
  // The dialog's directory as an absolute path, compared with the folder the test asked for.
  QString folder;
  QStringList headers;
  // Keyed by the first column; the value holds columns 1 onward, so expectChinese expects exactly
  // three cells per row.
  QMap<QString, QStringList> rows;  // name -> size, type, date
  QStringList texts;                // every label and button
};

// Runs `open` and, once Qt's file dialog is up and has listed its folder, reads it and
// cancels it. The test programs run with LC_ALL=C.UTF-8, as the program does under
// scripts/run, so the system locale is English throughout.
Seen look(const std::function<void()>& open, const QString& waitFor) {
  Seen seen;
  // A zero-delay timer fires only once an event loop runs, which here is the modal dialog's loop
  // started by open(). `seen` outlives the callback because open() returns only after the reject.
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) {
      ADD_FAILURE() << "no file dialog";
      return;
    }
    auto* tree = find<QTreeView>(dlg, QStringLiteral("treeView"));
    QAbstractItemModel* model = tree ? tree->model() : nullptr;
    if (!model) {
      ADD_FAILURE() << "no listing";
      dlg->reject();
      return;
    }
    const QModelIndex root = tree->rootIndex();
    // The listing fills in after the dialog appears, so this polls the root rows until the name
    // `waitFor` shows up.
    const auto listed = [&] {
      for (int r = 0; r < model->rowCount(root); ++r)
        if (model->index(r, 0, root).data().toString() == waitFor) return true;
      return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed, 5000)) << "never listed " << waitFor.toStdString();
    // Names can appear before their other columns, so a short extra wait lets sizes and dates fill
    // in.
    QTest::qWait(200);  // sizes and dates follow the names
    seen.folder = dlg->directory().absolutePath();
    for (int c = 0; c < model->columnCount(root); ++c)
      seen.headers << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(root); ++r) {
      QStringList cells;
      // Starts at column 1 because column 0 is already the map key.
      for (int c = 1; c < model->columnCount(root); ++c) cells << model->index(r, c, root).data().toString();
      seen.rows.insert(model->index(r, 0, root).data().toString(), cells);
    }
    for (auto* l : dlg->findChildren<QLabel*>())
      if (l->isVisibleTo(dlg)) seen.texts << l->text();
    for (auto* b : dlg->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(dlg)) seen.texts << b->text() << b->toolTip();
    // Saves a picture of the dialog to the path in YL_DIALOG_SHOT when that variable is set.
    if (qEnvironmentVariableIsSet("YL_DIALOG_SHOT")) dlg->grab().save(qEnvironmentVariable("YL_DIALOG_SHOT"));
    // Closing the dialog ends its event loop, so open() and then look can return.
    dlg->reject();
  });
  open();
  return seen;
}

// A word of Latin letters only, as "Folder" or "KiB" (the filters' "*.BAK" are the operator's).
bool hasLatinWord(const QString& s) {
  QString t = s;
  // Removes "*.ext" patterns, parenthesised patterns that contain "*", and mnemonic ampersands
  // first. For example, "所有文件 (*.*)" becomes "所有文件 " and has no Latin word, while "&Open" becomes
  // "Open" and has one.
  t.remove(QRegularExpression(QStringLiteral(R"(\*\.\w+|\([^)]*\*[^)]*\)|&)")));
  return t.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

class QtFileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("backup/子文件夹")));
    QFile f(dir.filePath(QStringLiteral("backup/2026-12-12.bak")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 3000 bytes is expected to show as "3 KB".
    f.write(QByteArray(3000, 'x'));
  }
  void expectChinese(const Seen& seen, const QString& folder) {
    EXPECT_EQ(seen.folder, QDir(folder).absolutePath());
    EXPECT_EQ(seen.headers.mid(0, 4), (QStringList{QStringLiteral("名称"), QStringLiteral("大小"),
                                                   QStringLiteral("类型"), QStringLiteral("修改日期")}));
    const QRegularExpression date(QStringLiteral(R"(^\d{4}/\d{1,2}/\d{1,2} \d\d:\d\d$)"));
    if (folder.endsWith(QStringLiteral("backup"))) {
      const QStringList sub = seen.rows.value(QStringLiteral("子文件夹"));
      ASSERT_EQ(sub.size(), 3);
      EXPECT_EQ(sub[1], QStringLiteral("文件夹"));
      EXPECT_TRUE(date.match(sub[2]).hasMatch()) << sub[2].toStdString();
      const QStringList bak = seen.rows.value(QStringLiteral("2026-12-12.bak"));
      if (!bak.isEmpty()) {  // the open dialog's "*.BAK" filter may hide it
        EXPECT_EQ(bak[0], QStringLiteral("3 KB"));
      }
    }
    // Sizes in bytes or KB (never "KiB"), a type with Chinese in it (a format's own name, as
    // "CMake 源代码", may stay), dates as 2026/12/13 03:40.
    const QRegularExpression size(QStringLiteral(R"(^([\d,]+ (KB|字节))?$)"));
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (auto it = seen.rows.cbegin(); it != seen.rows.cend(); ++it) {
      const QStringList& cells = it.value();
      ASSERT_EQ(cells.size(), 3) << it.key().toStdString();
      EXPECT_TRUE(size.match(cells[0]).hasMatch())
          << it.key().toStdString() << ": " << cells[0].toStdString();
      EXPECT_TRUE(cells[1].contains(chinese)) << it.key().toStdString() << ": " << cells[1].toStdString();
      EXPECT_TRUE(date.match(cells[2]).hasMatch())
          << it.key().toStdString() << ": " << cells[2].toStdString();
    }
    // Every visible label, button text and tooltip must be free of Latin words.
    for (const QString& t : seen.texts) EXPECT_FALSE(hasLatinWord(t)) << t.toStdString();
  }
  QTemporaryDir dir;
  QtDialogs dialogs;
  // Labels and patterns alternate, separated by "|".
  const QString filter = QStringLiteral("BAK文件|*.BAK|所有文件|*.*");
};

TEST_F(QtFileDialogs, BackupOffersTheDatedNameInTheGivenFolderInChinese) {
  const QString backup = dir.filePath(QStringLiteral("backup"));
  const Seen seen = look([&] { dialogs.saveFile(nullptr, QString(), filter, 1, backup + "/2026-12-13"); },
                         QStringLiteral("子文件夹"));
  expectChinese(seen, backup);
}

TEST_F(QtFileDialogs, RestoreAndPictureOpenInTheGivenFolderInChinese) {
  const QString backup = dir.filePath(QStringLiteral("backup"));
  expectChinese(
      look([&] { dialogs.openFile(nullptr, QString(), filter, backup); }, QStringLiteral("子文件夹")),
      backup);
  // A picture chosen earlier: its folder.
  expectChinese(look(
                    [&] {
                      dialogs.openFile(nullptr, QStringLiteral("背景图片"), QStringLiteral("所有文件|*.*"),
                                       backup + "/2026-12-12.bak");
                    },
                    QStringLiteral("子文件夹")),
                backup);
}

TEST_F(QtFileDialogs, ABareNameOrNothingStartsInTheProgramFolderNotTheWorkingFolder) {
  const QString program = QCoreApplication::applicationDirPath();
  const QString working = QDir::currentPath();
  // Moving the working folder to the temporary one makes a dialog that starts in the working
  // folder distinguishable from one that starts in the program folder.
  QDir::setCurrent(dir.path());
  // The first entry of the program folder serves as the name look waits for.
  const QString any = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).value(0);
  expectChinese(look(
                    [&] {
                      dialogs.saveFile(nullptr, QStringLiteral("导出数据"), QStringLiteral("所有文件|*.*"), 1,
                                       QStringLiteral("会员档案"));
                    },
                    any),
                program);
  expectChinese(
      look([&] { dialogs.openFile(nullptr, QString(), QStringLiteral("所有文件|*.*"), QString()); }, any),
      program);
  // An ASSERT inside expectChinese leaves only that helper, so this restore still runs after such
  // a failure.
  QDir::setCurrent(working);
}

}  // namespace
