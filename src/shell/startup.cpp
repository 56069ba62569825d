#include "shell/startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QThreadPool>
#include <QTranslator>

#include "core/backup.h"
#include "core/dm1.h"
#include "core/longwork.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/keys.h"
#include "platform/screenfit.h"

namespace yl {

namespace {

// Fusion, with password edits showing "*" for every character typed (Fusion shows "●").
class ShopStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// The work cannot be stopped half-way, so its window has nothing to press and cannot be closed.
// It goes without the window manager's frame, drawing a line of its own round itself: a title
// bar that asks for no buttons is not honoured by every manager (Openbox keeps minimise,
// maximise and close), a window without a frame gets none anywhere. Neither the manager's close
// (Alt+F4) nor Esc takes it away before the work ends.
class WorkWindow : public QProgressDialog {
 public:
  using QProgressDialog::QProgressDialog;
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* e) override { e->ignore(); }
  void paintEvent(QPaintEvent* e) override {
    QProgressDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// While long work runs (core/longwork.h) a window says what is being done and keeps painting.
void showWork(LongWork::Step step, const QString& text) {
  static QPointer<QProgressDialog> window;
  switch (step) {
    case LongWork::Step::Begin:
      delete window;
      window = new WorkWindow(text, QString(), 0, 0);
      window->setObjectName(QStringLiteral("LongWorkProgress"));
      window->setWindowTitle(QString::fromUtf8(kAppTitle));
      window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
      window->setWindowModality(Qt::ApplicationModal);
      window->setMinimumDuration(0);
      window->setAutoReset(false);
      window->setAutoClose(false);
      window->setMinimumWidth(360);
      // It tells, it takes nothing: the focus stays in the field the operator was typing in.
      window->setAttribute(Qt::WA_ShowWithoutActivating);
      window->show();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      break;
    case LongWork::Step::Tick:
      if (window) window->setValue(0);  // the busy bar moves on
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      break;
    case LongWork::Step::End:
      delete window;
      break;
  }
}

}  // namespace

void setUpApplication(QApplication& qapp) {
  QApplication::setApplicationName(QString::fromUtf8(kAppTitle));
  QApplication::setApplicationDisplayName(QString());
  qapp.setStyle(new ShopStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  // WenQuanYi Micro Hei draws the common characters; the rare ones of names and addresses
  // (CJK Extension A, B and later: 䶮, 𠮷, 𬌗) come from BabelStone Han, never a box.
  QFont f;
  f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("BabelStone Han")});
  f.setPixelSize(12);
  QApplication::setFont(f);
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* tr = new QTranslator(&qapp);
  if (tr->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(tr);
  installEnterPressesFocusedButton(&qapp);
  installWindowKeys(&qapp);
  installDeskFitting(&qapp);
  // The painter hands every long line and tall fill to the worker threads of the global pool
  // in pieces of 64 rows and waits for them; for the frames and scroll bars of a window the
  // hand-overs between processor cores cost more than the filling (a few milliseconds on
  // every window opened). One worker takes the pieces in turn; nothing else of the program
  // uses the pool.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  installProgressWindow();
}

void installProgressWindow() {
  if (!LongWork::watcher()) LongWork::setWatcher(showWork);
}

bool openDataModule(App& app) {
  installProgressWindow();
  // The copy of a restore that never reached its rename goes before anything opens the shop.
  removeRestoreLeftover(app.databaseFile());
  try {
    app.dm().open(app.databaseFile());
    // Values an earlier version let in twice stay as they are; the administrator mends them.
    if (!app.dm().valueClashes().isEmpty())
      app.dialogs().message(nullptr, app.dm().valueClashes(), QStringLiteral("提示"), Icon::Warning);
    return true;
  } catch (const DbOpenError& e) {
    QString text = QStringLiteral("无法连接到指定的数据库！请重试！");
    if (e.reason() == DbOpenError::Reason::CannotWrite)
      text += QStringLiteral("\n数据库文件或它所在的文件夹不能写入，请检查它们的权限！");
    else if (e.reason() == DbOpenError::Reason::Held)
      text += QLatin1Char('\n') + heldFileText();
    app.dialogs().message(nullptr, text, QStringLiteral("错误"), Icon::Error);
    return false;
  }
}

}  // namespace yl
