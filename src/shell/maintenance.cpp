#include "shell/maintenance.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSqlRecord>
#include <cstdio>
#include <memory>

#include "core/backup.h"
#include "core/dates.h"
#include "core/dm1.h"
#include "core/linesearch.h"
#include "core/longwork.h"
#include "core/searchtables.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "shell/duanxinfrm.h"
#include "shell/mainfrm.h"
#include "shell/membersettings.h"
#include "shell/procedures.h"
#include "shell/shellqueries.h"
#include "shell/startup.h"
#include "shell/windows.h"
#include "shell/zhenglifrm.h"

namespace yl {

namespace {

const QString kBakFilter = QStringLiteral("BAK文件|*.BAK|所有文件|*.*");

// The journals a history deletion empties before the cut-off, with their date column.
struct DatedTable {
  const char* table;
  const char* column;
};
constexpr DatedTable kHistoryTables[] = {
    {"充值记录", "日期"},     {"挂失记录", "日期"},     {"会员刷卡记录", "收衣日期"},
    {"商品入库记录", "日期"}, {"商品销售记录", "日期"}, {"用料入库记录", "日期"},
    {"用料支出记录", "日期"}, {"日常支出记录", "日期"}, {"收款记录", "日期"},
    {"收衣明细", "收衣日期"},
};

// Tables a data initialisation empties between the member types and the operators.
constexpr const char* kClearedTables[] = {
    "业务员",       "商品管理", "商品入库记录", "商品销售记录", "用料管理",     "用料入库记录",
    "用料支出记录", "充值记录", "挂失记录",     "会员信息",     "会员刷卡记录", "收衣明细",
    "收衣单",       "服装类型", "收款记录",     "操作员",
};

void clear(const QSqlDatabase& db, const char* table) {
  exec(db, QStringLiteral("delete from \"%1\"").arg(QString::fromUtf8(table)));
}

// The main window applies each item's gate before it runs the opener.
void connectAction(TMAIN& main, const char* name, Maintenance* m, void (Maintenance::*slot)()) {
  main.setOpener(QString::fromLatin1(name), [m, slot] { (m->*slot)(); });
}

}  // namespace

Maintenance::Maintenance(App& app, TMAIN& main)
    : QObject(&main), app_(app), main_(main), backupName_(dateText(app.clock().today())) {
  setObjectName(QStringLiteral("Maintenance"));
}

void Maintenance::N3Click() {
  // Backups live in the program's backup folder unless the operator chose another one.
  const QString offered =
      QDir::isAbsolutePath(backupName_) ? backupName_ : app_.path(QStringLiteral("backup/") + backupName_);
  const auto choice = app_.dialogs().saveFile(&main_, QString(), kBakFilter, 1, offered);
  if (!choice || choice->name.isEmpty()) return;
  backupName_ = choice->name;
  // ".bak" is appended even to a name that already ends in it.
  if (backupDatabase(app_.db(), choice->name + QStringLiteral(".bak")))
    app_.dialogs().message(
        &main_,
        QStringLiteral("备份数据成功！说明：备份产生的文件是无法打开的，作用是如果电脑或软件出了问题，"
                       "可以重新安装软件后恢复备份，没有问题就把备份保留，不用处理！"),
        QStringLiteral("提示"), Icon::Information);
  else
    app_.dialogs().message(&main_, QStringLiteral("备份数据失败，请重试！!"), QStringLiteral("错误"),
                           Icon::Error);
}

void Maintenance::N12Click() {
  if (!RequireAdministrator(
          app_, &main_,
          QStringLiteral("只有系统管理员有数据恢复的权限！请用系统管理员身份登陆后进行数据恢复操作！")))
    return;
  if (!ConfirmThreeTimes(
          app_, &main_,
          QStringLiteral(
              "确实进行数据库恢复？如果进行本项操作，将要覆盖原来数据库中所有的数据！该操作不可恢复！"),
          QStringLiteral("提示"), kCheckPrefixes))
    return;
  const auto file =
      app_.dialogs().openFile(&main_, QString(), kBakFilter, app_.path(QStringLiteral("backup")));
  if (!file || file->isEmpty()) return;
  // The database in use is no backup: copied onto itself it would "restore" nothing and say so
  // as a success. Refused before anything is closed, so the program goes on.
  const QString chosen = QFileInfo(*file).canonicalFilePath();
  if (!chosen.isEmpty() && chosen == QFileInfo(app_.databaseFile()).canonicalFilePath()) {
    app_.dialogs().message(&main_,
                           QStringLiteral("所选文件是正在使用的数据库，不是备份文件，不能用它恢复数据！"),
                           QStringLiteral("错误"), Icon::Error);
    return;
  }
  RestoreFault fault;
  if (restoreDatabase(app_, *file, &fault)) {
    app_.dialogs().message(&main_, QStringLiteral("恢复数据成功！请您重新运行软件！"), QStringLiteral("提示"),
                           Icon::Information);
    app_.dialogs().quit();
    return;
  }
  // Every fault but the last is found before anything of the shop is closed or replaced: the
  // program goes on with its data, and the operator may choose another file or try again.
  QString text;
  switch (fault.kind) {
    case RestoreFault::Kind::Refused:
      text = QStringLiteral("所选文件不是本软件的备份：") + fault.why;
      break;
    case RestoreFault::Kind::NotMade:
      text = QStringLiteral("数据恢复没有进行，原来的数据没有改动：") + fault.why;
      break;
    case RestoreFault::Kind::Held:
      text = fault.why;
      break;
    case RestoreFault::Kind::Failed:
      app_.dialogs().message(&main_, QStringLiteral("恢复数据失败，请重新打开软件再次恢复！"),
                             QStringLiteral("错误"), Icon::Error);
      app_.dialogs().quit();
      return;
  }
  app_.dialogs().message(&main_, text, QStringLiteral("错误"), Icon::Error);
}

void Maintenance::N4Click() {
  if (!RequireAdministrator(
          app_, &main_,
          QStringLiteral("只有系统管理员有数据初始化权限！请用系统管理员身份登陆后进行数据初始化操作！")))
    return;
  if (!ConfirmThreeTimes(
          app_, &main_,
          QStringLiteral(
              "确实进行数据初始化？如果进行本项操作，将要清空数据库中的全部内容！该操作不可恢复！"),
          QStringLiteral("数据初始化"), kCheckPrefixes))
    return;
  try {
    initialiseData(app_);
  } catch (const DbError& e) {
    showError(app_.dialogs(), &main_, e.text());
    return;
  }
  app_.dialogs().message(&main_, QStringLiteral("初始化成功！请重新打开软件继续使用！"),
                         QStringLiteral("提示"), Icon::Information);
  app_.dialogs().quit();
}

void Maintenance::N25Click() {
  if (!RequireAdministrator(
          app_, &main_,
          QStringLiteral("只有系统管理员有历史数据删除权限！请用系统管理员身份登陆后进行历史数据删除操作！")))
    return;
  if (!ConfirmThreeTimes(
          app_, &main_,
          QStringLiteral(
              "确实进行历史数据删除？如果进行本项操作，将要清空数据库中的部分内容！该操作不可恢复！"),
          QStringLiteral("历史数据删除"), kCheckPrefixes))
    return;
  openChild<Tzhengli>(app_);
}

void Maintenance::N84Click() {
  // The administrator test of this item is the main window's gate.
  app_.dialogs().exec(app_.form<Tduanxin>());
}

void wireMaintenance(App& app, TMAIN& main) {
  auto* m = new Maintenance(app, main);
  connectAction(main, "N3", m, &Maintenance::N3Click);
  connectAction(main, "N12", m, &Maintenance::N12Click);
  connectAction(main, "N4", m, &Maintenance::N4Click);
  connectAction(main, "N25", m, &Maintenance::N25Click);
  connectAction(main, "N84", m, &Maintenance::N84Click);
}

bool restoreDatabase(App& app, const QString& source, RestoreFault* fault) {
  const QString target = app.databaseFile();
  LongWork work(QStringLiteral("正在恢复数据，请稍候……"));
  const auto failed = [&](const RestoreFault& failure) {
    std::fprintf(stderr, "数据恢复没有进行：%s\n", failure.why.toUtf8().constData());  // for support
    if (fault) *fault = failure;
    return false;
  };
  // The chosen file is copied, read and made ready beside the database while the shop's data
  // stay open and untouched; only a whole shop database replaces them. The copy and its check
  // hold no connection of the window's, so they run beside it.
  RestoreFault failure;
  QString prepared;
  LongWork::waitFor([&] { prepared = prepareRestore(source, target, &failure); });
  if (prepared.isEmpty()) return failed(failure);
  // A list still reading its rows holds a statement open; the file is taken and the
  // connection closed only without one.
  DataGrid::finishAllLoading();
  CheckListView::finishAllLoading();
  // Another program reading or writing the shop file keeps it as long as a write would wait;
  // then the restore gives way, its work (and the journal that holds it) untouched.
  std::unique_ptr<ShopFileHold> hold;
  LongWork::waitFor([&] { hold = std::make_unique<ShopFileHold>(target); });
  if (hold->busy()) {
    LongWork::waitFor([&] {
      hold.reset();
      discardRestore(prepared);
    });
    return failed({heldFileText(), RestoreFault::Kind::Held});
  }
  app.dm().close();
  // Replacing the file lets the system free the old one, a moment for hundreds of megabytes.
  bool installed = false;
  LongWork::waitFor([&] {
    installed = installRestore(prepared, target, *hold);
    hold.reset();
  });
  if (installed) return true;
  try {
    app.dm().open(target);  // the old database is still in place
  } catch (const DbOpenError&) {
  }
  return failed({QStringLiteral("无法替换数据库文件"), RestoreFault::Kind::Failed});
}

namespace {

// The statements of a data initialisation, in one transaction. Without the search tables'
// triggers each table is emptied in one step rather than row by row; the search tables are
// made afresh, empty, at the end.
void initialiseRows(const QSqlDatabase& db) {
  Transaction tx(db, Transaction::Lock::Whole);
  dropSearchTables(db);
  dropLineSearch(db);
  clear(db, "技师助理");
  clear(db, "日常支出记录");
  clear(db, "会员类型");
  exec(db, memberTypeRow(QStringLiteral("计次会员"), 10, 10));
  for (const char* table : kClearedTables) clear(db, table);

  QStringList flags;
  Values operatorRow = {QStringLiteral("0001"), QStringLiteral("系统管理员"), QStringLiteral("")};
  for (int n = 1; n <= 40; ++n) {
    flags << QStringLiteral("\"%1\"").arg(n);
    operatorRow << true;
  }
  QStringList marks;
  for (qsizetype i = 0; i < operatorRow.size(); ++i) marks << QStringLiteral("?");
  exec(db,
       QStringLiteral("insert into 操作员 (操作员, 姓名, 密码, %1) values (%2)")
           .arg(flags.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
       operatorRow);

  struct Item {
    const char* name;
    double price;
    const char* code;
    const char* pinyin;
    double techStored, assistStored, techCount, assistCount;
  };
  constexpr Item kItems[] = {
      {"洗发", 5, "1", "XF", 1, 0.5, 0.8, 0.4},       {"剪发", 25, "2", "JF", 5, 4, 4, 3},
      {"烫发", 50, "3", "TF", 10, 9, 8, 7},           {"焗油", 20, "4", "JY", 6, 5, 4, 3},
      {"皮肤护理", 100, "5", "PFHL", 20, 15, 16, 12},
  };
  for (const Item& it : kItems)
    exec(db,
         QStringLiteral(
             "insert into 服装类型 (储值消费技师提成, 储值消费助理提成, 计次消费技师提成, 计次消费助理提成, "
             "支持计次, 折算次数, 服装类型, 价格, 编号, 享受折扣, 类型拼音) values (?,?,?,?,?,?,?,?,?,?,?)"),
         {it.techStored, it.assistStored, it.techCount, it.assistCount, QStringLiteral("是"), 1,
          QString::fromUtf8(it.name), it.price, QString::fromLatin1(it.code), true,
          QString::fromLatin1(it.pinyin)});

  saveReceiptHeader(db, QStringLiteral("美容美发店"), QStringLiteral("谢谢惠顾！"));
  saveArrearsAllowed(db, true);
  clear(db, "会员参数");
  exec(db, pointsParamsRow(1, 1, 10, 1));
  clear(db, "流水记录");
  const QString none = QStringLiteral("无");
  exec(
      db,
      QStringLiteral(
          "update 短信设置 set 签名 = ?, 用户帐户 = ?, 用户密码 = ?, 充值发 = ?, 消费发 = ?, 散客消费发 = ?, "
          "生日发 = ?, 欠费发 = ?, 备发1 = ?, 备发2 = ?, 备发3 = ?, 备发4 = ?, 备发5 = ?, 充值短信 = ?, "
          "消费短信 = ?, 生日短信 = ?, 欠费短信 = ?, 短信1 = ?, 短信2 = ?, 短信3 = ?, 短信4 = ?, 短信5 = ?, "
          "服务电话 = ?, 服务微信 = ?"),
      {QStringLiteral("您的签名"),
       QStringLiteral("账户"),
       QStringLiteral("0"),
       false,
       false,
       false,
       false,
       false,
       false,
       false,
       false,
       false,
       false,
       none,
       none,
       none,
       none,
       none,
       none,
       none,
       none,
       none,
       QVariant(QMetaType::fromType<QString>()),
       QVariant(QMetaType::fromType<QString>())});
  makeSearchTables(db);
  makeLineSearch(db);
  tx.commit();
}

// Each order line the search tables' triggers forget, with its entries in every index, costs
// about as much as a fresh build spends on five lines that stay: past that share the search
// tables and the indexes of the lines are dropped before the deletes and made afresh after
// them, each in one pass over the lines that stay.
constexpr qint64 kTriggerCostInBuiltLines = 5;

// The statements that make the indexes of `table` as the file holds them.
QStringList indexesOf(const QSqlDatabase& db, const QString& table) {
  QStringList out;
  for (const QSqlRecord& r :
       rows(db,
            QStringLiteral(
                "select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
            {table}))
    out << r.value(0).toString();
  return out;
}

void dropIndexesOf(const QSqlDatabase& db, const QString& table) {
  for (const QSqlRecord& r :
       rows(db,
            QStringLiteral(
                "select name from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
            {table}))
    exec(db, QStringLiteral("drop index \"%1\"").arg(r.value(0).toString()));
}

void deleteHistoryRows(const QSqlDatabase& db, const QDate& cutOff) {
  Transaction tx(db, Transaction::Lock::Whole);
  const QString before = isoDate(cutOff);
  const qint64 going =
      value(db, QStringLiteral("select count(*) from 收衣明细 where 收衣日期 < ?"), {before}).toLongLong();
  const qint64 staying = value(db, QStringLiteral("select count(*) from 收衣明细")).toLongLong() - going;
  const bool rebuild = going > 0 && going * kTriggerCostInBuiltLines >= staying;
  const QString lines = QStringLiteral("收衣明细");
  const QStringList lineIndexes = rebuild ? indexesOf(db, lines) : QStringList();
  if (rebuild) {
    dropSearchTables(db);
    dropLineSearch(db);
    dropIndexesOf(db, lines);
  }
  for (const DatedTable& t : kHistoryTables)
    exec(db,
         QStringLiteral("delete from \"%1\" where \"%2\" < ?")
             .arg(QString::fromUtf8(t.table), QString::fromUtf8(t.column)),
         {before});
  if (rebuild) {
    for (const QString& index : lineIndexes) exec(db, index);
    makeSearchTables(db);
    makeLineSearch(db);
  }
  tx.commit();
}

}  // namespace

void initialiseData(App& app) {
  const LongWork work(QStringLiteral("正在初始化数据，请稍候……"));
  // Every row of a long history goes: as with the history deletion, the statements run on a
  // connection beside the window's, after the lists have read their rows.
  DataGrid::finishAllLoading();
  CheckListView::finishAllLoading();
  app.notifyChanged(app.dm().writeBeside([](const QSqlDatabase& db) { initialiseRows(db); }));
}

void deleteHistoryBefore(App& app, const QDate& cutOff) {
  const LongWork work(QStringLiteral("正在删除历史数据，请稍候……"));
  // Hundreds of thousands of rows: the journal is forced to disk again and again while they
  // go, so the statements run on a connection beside the window's. A list still reading its
  // rows would hold their commit back; it reads the rest first.
  DataGrid::finishAllLoading();
  CheckListView::finishAllLoading();
  app.notifyChanged(app.dm().writeBeside([&](const QSqlDatabase& db) { deleteHistoryRows(db, cutOff); }));
}

}  // namespace yl
