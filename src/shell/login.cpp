/*
 * Runs the login dialog. Each program-driven show lays out the optional hint and reads the
 * operator codes and stored passwords into the combo and passwords_, whose indexes match.
 * selected_ is the item the picking or typing names, or -1 for none. A list that could not be read
 * is read again at the next drop-down or 登陆. button1Click checks the password, reads the
 * operator's flags, records the login in App, enables the matching actions of TMAIN and accepts.
 * Only the two buttons set closingByButton_, which lets the dialog close.
 */
#include "shell/login.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTimer>

#include "core/settingkeys.h"
#include "core/sql.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/showing.h"
#include "shell/mainfrm.h"
#include "shell/operators.h"
#include "shell/passwords.h"
#include "shell/permissions.h"
#include "ui_login.h"

namespace yl {

Tloginform::Tloginform(App& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::Tloginform>()),
      app_(app) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("Tloginform"));
  // The width stays as designed; layoutHint sets the height.
  setFixedWidth(width());
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(166, 202, 240));  // sky blue
  setPalette(p);
  ui->cbusername->setCompleter(nullptr);  // the text is the operator's own typing
  ui->Label16->hide();

  connect(ui->button1, &QPushButton::clicked, this, &Tloginform::button1Click);
  connect(ui->button2, &QPushButton::clicked, this, &Tloginform::button2Click);
  connect(ui->Label16, &LinkLabel::clicked, this, &Tloginform::Label16Click);
  // Typing drops the choice until comboLeft or ensureOperators matches the text to an item.
  connect(ui->cbusername->lineEdit(), &QLineEdit::textEdited, this, [this] {
    selected_ = -1;
    if (!showNameOrError()) return;
    ui->edtpassword->setFocus(Qt::OtherFocusReason);
  });
  // A pick is the choice itself. Its index fits passwords_ because both are filled in the same
  // loop.
  connect(ui->cbusername, &QComboBox::activated, this, [this](int index) {
    selected_ = index;
    if (!showNameOrError()) return;
    ui->edtpassword->setFocus(Qt::OtherFocusReason);
  });
  enterMovesTo(ui->cbusername, ui->edtpassword);
  enterPresses(ui->edtpassword, ui->button1);
  ui->cbusername->installEventFilter(this);
}

Tloginform::~Tloginform() = default;

namespace {
const int kFrameHeight = 34;  // title bar and borders of a dialog window
}  // namespace

void Tloginform::layoutHint(bool show, int buttonTop) {
  ui->Label3->setVisible(show);
  ui->Label16->setVisible(show);
  // 278 and 223 are the heights of the whole window, title bar and borders included.
  const int height = (show ? 278 : 223) - kFrameHeight;
  ui->GroupBox1->resize(ui->GroupBox1->width(), show ? 159 : 111);
  ui->button1->move(ui->button1->x(), buttonTop);
  ui->button2->move(ui->button2->x(), buttonTop);
  setFixedHeight(height);
}

void Tloginform::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!shownByProgram(this, e)) return;
  // Both flags are reset at each showing, so a reused dialog starts not logged in and closed to
  // close requests.
  loggedIn_ = false;
  closingByButton_ = false;
  // Only the exact text 是 shows the hint; any other value, empty included, hides it.
  const bool hint = app_.settings().read(keys::LoginHint) == QStringLiteral("是");
  layoutHint(hint, hint ? 184 : 135);
  ui->cbusername->setFocus(Qt::OtherFocusReason);
  ui->Edit1->clear();
  try {
    LoadOperators();
    showName();
  } catch (const DbError& e) {
    // Read again at the next drop-down or "登陆".
    refuseUnreadList(e);
  }
}

void Tloginform::fillOperators(const std::vector<QSqlRecord>& operators) {
  // The refill emits none of the combo's signals. Column 0 is the code and column 1 the stored
  // password.
  const QSignalBlocker block(ui->cbusername);
  ui->cbusername->clear();
  passwords_.clear();
  for (const QSqlRecord& r : operators) {
    ui->cbusername->addItem(r.value(0).toString());
    passwords_ << r.value(1).toString();
  }
  // rows is evaluated before this method runs. A read that throws therefore never gets here, and
  // the list stays unread.
  listRead_ = true;
}

void Tloginform::LoadOperators() {
  // Cleared first, so a failing read leaves the list unread and ensureOperators retries it.
  listRead_ = false;
  fillOperators(rows(app_.db(), operatorLogins()));
  const QSignalBlocker block(ui->cbusername);
  // An empty list leaves no current item and selected_ at -1, which button1Click refuses.
  ui->cbusername->setCurrentIndex(ui->cbusername->count() > 0 ? 0 : -1);
  selected_ = ui->cbusername->currentIndex();
  ui->edtpassword->clear();
}

bool Tloginform::ensureOperators() {
  if (listRead_) return true;
  const QString typed = ui->cbusername->currentText();
  try {
    fillOperators(rows(app_.db(), operatorLogins()));
  } catch (const DbError& e) {
    refuseUnreadList(e);
    return false;
  }
  // What the operator typed meanwhile stays, and is the choice when it names an operator.
  const QSignalBlocker block(ui->cbusername);
  selected_ = -1;
  // The match ignores case, and the last match wins. For example, typing "abc" with "ABC" at index
  // 2 gives selected_ 2 and an edit text of "ABC".
  if (typed.isEmpty() && ui->cbusername->count() > 0) {
    ui->cbusername->setCurrentIndex(0);
    selected_ = 0;
  } else {
    for (int i = 0; i < ui->cbusername->count(); ++i)
      if (ui->cbusername->itemText(i).compare(typed, Qt::CaseInsensitive) == 0) selected_ = i;
    ui->cbusername->setCurrentIndex(selected_);
    ui->cbusername->setEditText(selected_ >= 0 ? ui->cbusername->itemText(selected_) : typed);
  }
  try {
    showName();
  } catch (const DbError&) {
    ui->Edit1->clear();  // only the name beside the code; the login itself reads again
  }
  return true;
}

void Tloginform::refuseUnreadList(const DbError& e) {
  showError(app_.dialogs(), this,
            QStringLiteral("读取操作人员名单失败，请稍后点开操作人员下拉框或点“登陆”重试！\n") + e.text());
}

bool Tloginform::showNameOrError() {
  return runShowingDbErrors(app_.dialogs(), this, [this] { showName(); });
}

void Tloginform::showName() {
  // Looked up by the combo's current text, which may be typing that names no operator.
  const QVariant name = value(app_.db(), operatorName(ui->cbusername->currentText()));
  ui->Edit1->setText(name.toString());
}

bool Tloginform::eventFilter(QObject* watched, QEvent* e) {
  // Every focus loss runs comboLeft, whether or not the list has been read.
  if (watched == ui->cbusername && e->type() == QEvent::FocusOut) comboLeft();
  // A list the opening could not read is read at the next drop-down.
  if (watched == ui->cbusername && !listRead_) {
    // A mouse press, Down, Up and F4 open the drop-down. The event still goes on afterwards, so
    // the freshly filled list opens.
    if (e->type() == QEvent::MouseButtonPress) ensureOperators();
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_F4) ensureOperators();
    }
  }
  return QDialog::eventFilter(watched, e);
}

void Tloginform::comboLeft() {
  const QString text = ui->cbusername->currentText();
  for (int i = 0; i < ui->cbusername->count(); ++i) {
    if (ui->cbusername->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      // The stored code replaces the typing, also when its item was already the current one,
      // and the name beside it follows.
      const QSignalBlocker block(ui->cbusername);
      ui->cbusername->setCurrentIndex(i);
      ui->cbusername->setEditText(ui->cbusername->itemText(i));
      selected_ = i;
      showNameOrError();
      return;
    }
  }
  // Unknown text is refused only when the focus went to the password box. Leaving for a button
  // says nothing here, and button1Click refuses an unmatched choice itself.
  if (QApplication::focusWidget() != ui->edtpassword) return;
  // Refused once the focus change is over, so the text stays selected for retyping.
  QTimer::singleShot(0, this, [this] {
    app_.dialogs().message(this, QStringLiteral("不存在的操作员！"), QStringLiteral("提示"), Icon::Error);
    ui->cbusername->setFocus(Qt::OtherFocusReason);
    ui->cbusername->lineEdit()->selectAll();
  });
}

void Tloginform::Label16Click() {
  try {
    app_.settings().write(keys::LoginHint, QStringLiteral("否"));
  } catch (const SettingsError& e) {
    showError(app_.dialogs(), this, errorText(e));
  }
  // The hint is hidden for this showing even when writing the setting failed.
  layoutHint(false, 128);
}

void Tloginform::button1Click() {
  if (!ensureOperators()) return;
  // Also keeps the index inside passwords_, for example with an empty list, where selected_ stays
  // -1.
  if (selected_ < 0 || selected_ >= passwords_.size()) {
    app_.dialogs().message(this, QStringLiteral("不存在的操作人员！"), QStringLiteral("提示"), Icon::Error);
    ui->cbusername->setFocus(Qt::OtherFocusReason);
    ui->cbusername->lineEdit()->selectAll();
    return;
  }
  const QString typed = ui->edtpassword->text();
  if (!verifyPassword(typed, passwords_[selected_])) {
    app_.dialogs().message(this, QStringLiteral("密码错误，请重新输入！"), QStringLiteral("提示"),
                           Icon::Error);
    ui->edtpassword->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The stored code, not the typing, becomes the login name.
  const QString code = ui->cbusername->itemText(selected_);
  // The flags are read before anything changes: a read that fails leaves nobody logged in.
  std::vector<QSqlRecord> flags;
  try {
    flags = rows(app_.db(), operatorRow(code));
  } catch (const DbError& e) {
    showError(app_.dialogs(), this,
              QStringLiteral("读取操作人员的权限失败，请稍后再点“登陆”！\n") + e.text());
    return;
  }
  // Recorded only after every check and read succeeded, with the password as typed.
  app_.setLogin(code, typed);
  if (auto* main = qobject_cast<TMAIN*>(app_.mainWindow()))
    main->setOperatorPane(QStringLiteral("当前操作人员为:") + code);
  // An operator without a flags row gets an empty record, and every target stays disabled.
  applyPermissions(flags.empty() ? QSqlRecord() : flags.front());
  loggedIn_ = true;
  closingByButton_ = true;
  accept();
}

void Tloginform::applyPermissions(const QSqlRecord& flags) {
  auto* main = qobject_cast<TMAIN*>(app_.mainWindow());
  if (!main) return;
  // Every target is disabled first, so a previous operator's rights do not carry over. Each set
  // column from 1 to kPermissionCount then enables its targets. A target shared by several columns
  // ends up enabled if any of them is set.
  for (const QString& t : allPermissionTargets())
    if (QAction* a = main->action(t)) a->setEnabled(false);
  if (flags.isEmpty()) return;
  for (int column = 1; column <= kPermissionCount; ++column) {
    if (!permissionFlagSet(flags.value(QString::number(column)))) continue;
    for (const QString& t : permissionTargets(column))
      if (QAction* a = main->action(t)) a->setEnabled(true);
  }
}

void Tloginform::button2Click() {
  closingByButton_ = true;
  // Quitting is requested before reject. closingByButton_ lets the close go through.
  app_.dialogs().quit(0);
  reject();
}

void Tloginform::closeEvent(QCloseEvent* e) {
  // Only "登陆" and "退出" leave the dialog.
  if (closingByButton_) {
    QDialog::closeEvent(e);
    return;
  }
  // Ignored, so a close request that comes from neither button leaves the dialog open.
  e->ignore();
}

}  // namespace yl
