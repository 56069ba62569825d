#include "shell/caozuorenyuanfrm.h"

#include <QHeaderView>
#include <QMenu>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include "core/sql.h"
#include "shell/mainfrm.h"
#include "shell/permissions.h"
#include "shell/procedures.h"
#include "shell/xinzengcaozuorenyuanfrm.h"
#include "shell/xiugaicaozuoyuanfrm.h"
#include "ui_caozuorenyuanfrm.h"

namespace yl {

Tcaozuorenyuan::Tcaozuorenyuan(App& app, QWidget* parent)
    : QWidget(parent), ui(new Ui::Tcaozuorenyuan), app_(app), ADO888(new QSqlQueryModel(this)) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tcaozuorenyuan"));
  boxes = makePermissionBoxes(ui->GroupBox1, PermissionBoxes::List);
  ui->DBGridEh1->setModel(ADO888);
  ui->DBGridEh1->verticalHeader()->hide();

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* edit = PopupMenu1->addAction(QStringLiteral("修改操作人员"));
  edit->setObjectName(QStringLiteral("N1"));
  QAction* del = PopupMenu1->addAction(QStringLiteral("删除操作人员"));
  del->setObjectName(QStringLiteral("N2"));
  connect(edit, &QAction::triggered, this, &Tcaozuorenyuan::BitBtn2Click);
  connect(del, &QAction::triggered, this, &Tcaozuorenyuan::BitBtn3Click);
  connect(ui->DBGridEh1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu1->popup(ui->DBGridEh1->viewport()->mapToGlobal(p)); });

  connect(ui->DBGridEh1, &QAbstractItemView::clicked, this, &Tcaozuorenyuan::ShowPermissions);
  connect(ui->DBGridEh1, &QAbstractItemView::doubleClicked, this, &Tcaozuorenyuan::ShowPermissions);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn2Click);
  connect(ui->BitBtn3, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn3Click);
  connect(ui->BitBtn4, &QPushButton::clicked, this, &Tcaozuorenyuan::BitBtn4Click);
  connect(ui->Label1, &LinkLabel::clicked, this, &Tcaozuorenyuan::Label1Click);
  RefreshList();
}

Tcaozuorenyuan::~Tcaozuorenyuan() {
  delete ui;
}

void Tcaozuorenyuan::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  RefreshList();
}

void Tcaozuorenyuan::RefreshList() {
  // Reloaded when shown and after every save of the operator windows, never on a repaint:
  // a reload under an open question would move the chosen row.
  QSqlQuery q(app_.db());
  q.prepare(QStringLiteral(
      "select \"操作员\", \"姓名\" from \"操作员\" where \"操作员\" <> ? order by \"操作员\""));
  q.addBindValue(QStringLiteral("0001"));
  if (!q.exec()) {
    app_.dialogs().message(this, q.lastError().text(), QStringLiteral("错误"), Icon::Error);
    return;
  }
  ADO888->setQuery(std::move(q));
  // Every row read now: no statement stays open on the connection (a backup needs none).
  while (ADO888->canFetchMore()) ADO888->fetchMore();
  ADO888->setHeaderData(0, Qt::Horizontal, QStringLiteral("操作人员编号"));
  ADO888->setHeaderData(1, Qt::Horizontal, QStringLiteral("操作人员姓名"));
  ui->DBGridEh1->setColumnWidth(0, 110);
  ui->DBGridEh1->setColumnWidth(1, 110);
  if (ADO888->rowCount() > 0) ui->DBGridEh1->setCurrentIndex(ADO888->index(0, 0));
  ShowPermissions();
}

QString Tcaozuorenyuan::currentCode() const {
  if (ADO888->rowCount() == 0) return {};
  const int row = ui->DBGridEh1->currentIndex().isValid() ? ui->DBGridEh1->currentIndex().row() : 0;
  return ADO888->record(row).value(0).toString().trimmed();
}

void Tcaozuorenyuan::ShowPermissions() {
  const std::vector<QSqlRecord> rs =
      rows(app_.db(), QStringLiteral("select * from \"操作员\" where \"操作员\" = ?"), {currentCode()});
  for (int n = 1; n <= boxes.size(); ++n)
    boxes[n - 1]->setChecked(!rs.empty() && permissionFlagSet(rs.front().value(QString::number(n))));
}

void Tcaozuorenyuan::BitBtn1Click() {
  if (auto* main = qobject_cast<TMAIN*>(app_.mainWindow()))
    main->openChild<Txinzengcaozuorenyuan>(QStringLiteral("新增操作人员"), Txinzengcaozuorenyuan::place());
}

void Tcaozuorenyuan::BitBtn2Click() {
  if (ADO888->rowCount() == 0) return;
  const QString code = currentCode();
  if (code == QLatin1String("0001")) {
    app_.dialogs().message(
        this, QStringLiteral("对不起！系统管理员的信息不能修改！如要修改密码，请点击“密码修改”！"),
        QStringLiteral("提示"), Icon::Information);
    return;
  }
  Txiugaicaozuoyuan& edit = app_.form<Txiugaicaozuoyuan>();
  edit.EditedOperator = code;
  app_.dialogs().exec(edit);
  RefreshList();
}

void Tcaozuorenyuan::BitBtn3Click() {
  if (ADO888->rowCount() == 0) return;
  // The row chosen now is the one deleted, whatever the list shows after the questions.
  const QString code = currentCode();
  if (!RequireAdministrator(
          app_, this,
          QStringLiteral(
              "只有系统管理员有删除其他操作人员的权限！请用系统管理员重新登录进行删除其他操作人员！")))
    return;
  if (code == QLatin1String("0001")) {
    app_.dialogs().message(this, QStringLiteral("对不起！系统管理员不能删除！"), QStringLiteral("提示"),
                           Icon::Error);
    return;
  }
  if (!ConfirmThreeTimes(app_, this, QStringLiteral("确实删除该操作人员？该操作不可恢复！请谨慎删除！"),
                         QStringLiteral("删除操作人员"), kCheckShortPrefixes))
    return;
  try {
    exec(app_.db(), QStringLiteral("delete from \"操作员\" where \"操作员\" = ?"), {code});
  } catch (const DbError& e) {
    app_.dialogs().message(this, e.text(), QStringLiteral("错误"), Icon::Error);
    return;
  }
  app_.dialogs().message(this, QStringLiteral("删除操作人员成功！"), QStringLiteral("提示"),
                         Icon::Information);
  RefreshList();
}

void Tcaozuorenyuan::BitBtn4Click() {
  closeWindow(this);
}

void Tcaozuorenyuan::Label1Click() {
  app_.dialogs().message(
      this,
      QStringLiteral("如果系统管理员密码忘记，请联系软件开发公司找回密码。如果普通操作人员密码忘记，"
                     "请用系统管理员登录，修改忘记密码的操作人员，直接在修改的时候填写要修改的新密码保存"
                     "修改即可。"),
      QStringLiteral("提示"), Icon::Information);
}

}  // namespace yl
