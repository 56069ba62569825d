/*
 * Builds the main frame: a child-window area with a stretched background picture and a centred
 * shop-name label, a menu bar, pop-up menu and tool bar generated from the menu table, and a
 * status bar with operator pane, marquee and a one-second clock. Every menu item, pop-up twin and
 * tool button is registered by object name in actions_ and menus_. A trigger passes through
 * itemTriggered, which applies the row's gate (administrator test, one or three confirmations)
 * before running the opener registered with setOpener. The first show starts the login through
 * Timer1, and a successful login starts Timer3 for the one-time resolution hint. Closing asks
 * first, writes a backup named by today's date, and may offer the backup item N3.
 */
#include "shell/mainfrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <vector>

#include "core/backup.h"
#include "core/dates.h"
#include "core/settingkeys.h"
#include "platform/errors.h"
#include "platform/marquee.h"
#include "platform/screenfit.h"
#include "shell/beifentishifrm.h"
#include "shell/login.h"
#include "shell/menus.h"
#include "shell/menutable.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// Captions, hints and glyphs from the menu table pass through here as UTF-8, while item names are
// read with fromLatin1.
QString u(const char* s) {
  return QString::fromUtf8(s);
}

// A 32×32 tool-bar picture: the button's key character on a coloured tile.
QIcon toolIcon(const char* glyph, QRgb colour) {
  QPixmap pm(32, 32);
  // Filled transparent so the corners outside the rounded tile stay see-through; a fresh QPixmap
  // holds undefined pixels.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(colour));
  // The tile is inset one pixel on every side (30×30, radius 7), so its antialiased edge stays
  // inside the 32×32 picture.
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
  QFont f(QStringLiteral("WenQuanYi Micro Hei"));
  f.setPixelSize(19);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, u(glyph));
  return QIcon(pm);
}

// A colour stored as a decimal Windows colour value (0x00BBGGRR); nullopt when the text is
// not such a number.
std::optional<QColor> storedColour(const QString& text) {
  bool ok = false;
  // Surrounding spaces are ignored; empty or non-numeric text fails the conversion and gives
  // nullopt, so the caller keeps its current colour.
  const long long v = text.trimmed().toLongLong(&ok);
  if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
  // The low byte is red: 255 (0x0000FF) gives red 255, green 0, blue 0, while 16711680 (0xFF0000)
  // gives blue 255.
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace

void closeWindow(QWidget* w) {
  if (!w) return;
  // A widget put in by addChild lives inside a QMdiSubWindow, so the sub-window is closed, which
  // takes the frame and its widget away together.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->close();
    return;
  }
  w->close();
}

TMAIN::TMAIN(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName(QStringLiteral("TMAIN"));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("MDIArea"));
  setCentralWidget(mdi_);
  // A child window reaching past the child area, maximised or not, scrolls into view.
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // The background picture fills the client area; the shop name stands centred over it.
  Image1 = new QLabel(mdi_->viewport());
  Image1->setObjectName(QStringLiteral("Image1"));
  // Scaled contents make the picture stretch to whatever rectangle eventFilter and the scroll
  // handlers give it.
  Image1->setScaledContents(true);
  // Hidden until loadBackground has a picture to show.
  Image1->hide();
  Label1 = new QLabel(mdi_->viewport());
  Label1->setObjectName(QStringLiteral("Label1"));
  // Translucent so the background picture shows around the letters.
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  QFont lf = Label1->font();
  lf.setPixelSize(60);
  lf.setBold(true);
  Label1->setFont(lf);
  // Only a starting colour; readSettings, which runs later, replaces it when a stored colour
  // parses.
  setCentreLabelColor(QColor(0, 128, 128));  // design colour teal
  // eventFilter watches the viewport's resizes and keeps the picture covering it.
  mdi_->viewport()->installEventFilter(this);
  // Scrolling the child area moves everything on it; the picture and the shop name stay put.
  for (QScrollBar* bar : {mdi_->horizontalScrollBar(), mdi_->verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      Image1->setGeometry(mdi_->viewport()->rect());
      placeCentreLabel();
    });

  buildMenus();
  buildToolBar();
  buildStatusBar();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // A one-millisecond single shot runs the login from the event loop just after the first show,
  // not inside showEvent itself.
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TMAIN::Timer1Timer);
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  // The resolution hint comes one second after a successful login.
  Timer3->setInterval(1000);
  Timer3->setSingleShot(true);
  connect(Timer3, &QTimer::timeout, this, &TMAIN::Timer3Timer);

  // The program's own picture in the title bars of the frame and its child windows.
  QApplication::setWindowIcon(toolIcon("芸", 0xff16a2a2));
  // Lets the rest of the program reach the frame through app_.mainWindow(); the destructor clears
  // it again.
  app_.setMainWindow(this);
  // Must follow the three builds: it hides N74 and its tool button through action(), which returns
  // null for names not yet built.
  readSettings();
  // The frame's own items; every other item learns what it opens from the feature folders
  // once the frame has its actions.
  setOpener(QStringLiteral("N42"), [this] { N42Click(); });
  // N8 goes through close(), so closeEvent's confirmation and the exit backup still apply.
  setOpener(QStringLiteral("N8"), [this] { close(); });
  wireMenus(app_, *this);
}

TMAIN::~TMAIN() {
  // Cleared only while the app still points here, so a frame registered later is not unset.
  if (app_.mainWindow() == this) app_.setMainWindow(nullptr);
}

void TMAIN::buildMenus() {
  // Rows are handled in table order, so a Menu row must come before the rows that name it as
  // parent; an empty or unknown parent gives null, which puts a Menu on the menu bar and skips an
  // Item.
  for (const MenuItem& row : menuItems()) {
    const QString name = QString::fromLatin1(row.name);
    QMenu* parent = menu(QString::fromLatin1(row.parent));
    switch (row.row) {
      case MenuRow::Menu: {
        QMenu* m = parent ? parent->addMenu(u(row.caption)) : menuBar()->addMenu(u(row.caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        // Kept by name so that later rows can find their parent through menu().
        menus_[name] = m;
        if (row.shortcut != Qt::Key_unknown) {
          // The short-cut drops the menu down, as its key in the menu bar would.
          auto* sc = new QShortcut(QKeySequence(row.shortcut), this);
          sc->setObjectName(name + QStringLiteral("Shortcut"));
          connect(sc, &QShortcut::activated, this,
                  [this, m] { menuBar()->setActiveAction(m->menuAction()); });
        }
        break;
      }
      case MenuRow::Separator:
      case MenuRow::HiddenSeparator:
        // A hidden separator still occupies its place in the menu but is not drawn.
        parent->addSeparator()->setVisible(row.row == MenuRow::Separator);
        break;
      case MenuRow::Item:
        if (parent) {
          QAction* a = parent->addAction(u(row.caption));
          a->setObjectName(name);
          // Keyed by object name: a later action with the same name replaces the earlier entry,
          // and action() then returns the later one.
          actions_[name] = a;
          // Every menu trigger goes through itemTriggered, so the row's gate runs before its
          // opener.
          connect(a, &QAction::triggered, this, [this, name] { itemTriggered(name); });
          if (row.hidden) a->setVisible(false);
        }
        break;
      case MenuRow::QuickAccess:
        // Quick-access rows add nothing to the menus; buildToolBar gives them a button that opens
        // the pop-up.
        break;
    }
  }
}

void TMAIN::buildToolBar() {
  RzToolbar1 = new QToolBar(this);
  RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
  RzToolbar1->setMovable(false);
  RzToolbar1->setFloatable(false);
  RzToolbar1->setIconSize(QSize(32, 32));
  RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  RzToolbar1->setFixedHeight(42);
  // The 40-pixel buttons lie whole in the 42-pixel bar, a pixel above and below each.
  RzToolbar1->layout()->setContentsMargins(0, 1, 0, 1);
  QFont tf = RzToolbar1->font();
  tf.setPixelSize(14);
  tf.setBold(true);
  RzToolbar1->setFont(tf);
  addToolBar(Qt::TopToolBarArea, RzToolbar1);

  // Pop-up twins and tool buttons stand in their own order, not the menus'.
  std::vector<const MenuItem*> twins;
  std::vector<const MenuItem*> buttons;
  for (const MenuItem& row : menuItems()) {
    // One row may give both a pop-up twin and a tool button; a non-null name marks each one
    // present.
    if (row.twin.name) twins.push_back(&row);
    if (row.button.name) buttons.push_back(&row);
  }
  std::ranges::sort(twins, {}, [](const MenuItem* r) { return r->twin.place; });
  std::ranges::sort(buttons, {}, [](const MenuItem* r) { return r->button.place; });

  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  menus_[popup->objectName()] = popup;
  for (const MenuItem* row : twins) {
    const MenuTwin& t = row->twin;
    // A separator is placed only before a twin that asks for one, and it shows or hides with that
    // twin.
    if (t.separatorBefore) popup->addSeparator()->setVisible(!t.hidden);
    QAction* a = popup->addAction(u(t.caption));
    a->setObjectName(QString::fromLatin1(t.name));
    actions_[a->objectName()] = a;
    const QString runs = QString::fromLatin1(row->name);
    // A twin clicks its menu item by name, so it does nothing while that item is disabled and
    // otherwise passes the item's gate.
    connect(a, &QAction::triggered, this, [this, runs] { clickItem(runs); });
    a->setVisible(!t.hidden);
  }

  bool first = true;
  for (const MenuItem* row : buttons) {
    const MenuButton& tb = row->button;
    // The spacer before a button shows and hides with it.
    QAction* spacer = first ? nullptr : RzToolbar1->addSeparator();
    first = false;
    auto* a = new QAction(toolIcon(tb.glyph, tb.colour), u(tb.caption), this);
    const QString name = QString::fromLatin1(tb.name);
    a->setObjectName(name);
    actions_[name] = a;
    // The tool tip falls back to the caption when the hint is empty.
    a->setToolTip(u(tb.hint).isEmpty() ? u(tb.caption) : u(tb.hint));
    // Stored, but event() drops every StatusTip event, so the status bar never shows it.
    a->setStatusTip(u(tb.hint));
    // A button of a menu item runs the item's click; a button of its own is the item.
    const QString runs = QString::fromLatin1(*row->parent ? row->name : "");
    if (row->row == MenuRow::QuickAccess) {
      a->setMenu(popup);
    } else if (!runs.isEmpty()) {
      connect(a, &QAction::triggered, this, [this, runs] { clickItem(runs); });
    } else {
      // A button of its own is gated and opened under the button's name, so its opener is
      // registered under that name.
      connect(a, &QAction::triggered, this, [this, name] { itemTriggered(name); });
    }
    RzToolbar1->addAction(a);
    if (spacer) {
      spacer->setObjectName(name + QStringLiteral("Spacer"));
      // Only buttons after the first have a spacer; it follows the button's visibility, so hiding
      // a button leaves no doubled gap.
      connect(a, &QAction::visibleChanged, spacer, [a, spacer] { spacer->setVisible(a->isVisible()); });
    }
    // addAction creates a QToolButton for the action; it is looked up so it can be named and given
    // its fixed height.
    auto* button = qobject_cast<QToolButton*>(RzToolbar1->widgetForAction(a));
    if (button) {
      button->setObjectName(name + QStringLiteral("Button"));
      button->setFixedHeight(40);
      // InstantPopup opens the pop-up on any click, since this button runs no action of its own.
      if (row->row == MenuRow::QuickAccess) button->setPopupMode(QToolButton::InstantPopup);
    }
  }
  // A hidden item's button hides with it.
  for (const MenuItem* row : buttons)
    if (row->hidden) action(QString::fromLatin1(row->button.name))->setVisible(false);
}

void TMAIN::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("RzStatusBar1"));
  bar->setFixedHeight(20);
  bar->setSizeGripEnabled(false);
  RzStatusPane2 = new QLabel(bar);
  RzStatusPane2->setObjectName(QStringLiteral("RzStatusPane2"));
  RzStatusPane2->setFixedWidth(129);
  RzStatusPane1 = new QLabel(bar);
  RzStatusPane1->setObjectName(QStringLiteral("RzStatusPane1"));
  RzStatusPane1->setFixedWidth(224);
  RzStatusPane1->setAlignment(Qt::AlignCenter);
  RzMarqueeStatus1 = new MarqueeLabel(bar);
  RzMarqueeStatus1->setObjectName(QStringLiteral("RzMarqueeStatus1"));
  RzMarqueeStatus1->setFixedWidth(407);
  RzMarqueeStatus1->setDelay(18);
  QFont mf = RzMarqueeStatus1->font();
  mf.setPixelSize(12);
  RzMarqueeStatus1->setFont(mf);
  QPalette mp = RzMarqueeStatus1->palette();
  mp.setColor(QPalette::WindowText, Qt::red);
  RzMarqueeStatus1->setPalette(mp);
  RzClockStatus1 = new QLabel(bar);
  RzClockStatus1->setObjectName(QStringLiteral("RzClockStatus1"));
  RzClockStatus1->setFixedWidth(254);
  RzClockStatus1->setAlignment(Qt::AlignCenter);
  for (QLabel* pane : {RzStatusPane2, RzStatusPane1, RzClockStatus1})
    pane->setFrameShape(QFrame::StyledPanel);
  // Panes appear left to right in the order they are added: pane 2, the operator pane, the
  // marquee, then the clock.
  bar->addWidget(RzStatusPane2);
  bar->addWidget(RzStatusPane1);
  bar->addWidget(RzMarqueeStatus1);
  bar->addWidget(RzClockStatus1);
  clockTimer_ = new QTimer(this);
  clockTimer_->setInterval(1000);
  connect(clockTimer_, &QTimer::timeout, this, &TMAIN::updateClock);
  clockTimer_->start();
  // Filled at once so the clock is not blank during the first second.
  updateClock();
}

void TMAIN::updateClock() {
  // "dddddd tt": the long date and the long time of the Chinese locale.
  const QDateTime now = app_.clock().now();
  // M, d and H carry no leading zero; the time uses the 24-hour clock.
  RzClockStatus1->setText(now.date().toString(QStringLiteral("yyyy'年'M'月'd'日'")) + QLatin1Char(' ') +
                          now.time().toString(QStringLiteral("H:mm:ss")));
}

void TMAIN::readSettings() {
  const Settings s = app_.settings();
  // Timer3Timer shows the hint only while this value is exactly "未".
  ResolutionHintFlag = s.read(keys::ResolutionHint);
  const QString shop = s.read(keys::ShopName, QStringLiteral("******美容美发店"));
  const QString advert = s.read(keys::Advert);
  const QString toolColour = s.read(keys::ToolTextColour);
  const QString labelColour = s.read(keys::CentreTextColour);
  const QString showLabel = s.read(keys::ShowCentreText);
  QString background = s.read(keys::Background);
  // With no stored picture, the default one in the program's image folder is used.
  if (background.isEmpty()) background = app_.path(QStringLiteral("image/001.jpg"));

  // The centre label shows only for the exact value "是"; an empty or any other value hides it.
  setCentreLabelVisible(showLabel == QStringLiteral("是"));
  setFactoryVisible(false);  // N74 is hidden again at every start
  action(QStringLiteral("N74"))->setVisible(false);
  applyShopName(shop);
  loadBackground(background);
  // Each colour is applied only when it parses, so the tool text keeps the palette default and the
  // label stays teal otherwise.
  if (auto c = storedColour(toolColour)) setToolTextColor(*c);
  if (auto c = storedColour(labelColour)) setCentreLabelColor(*c);
  setMarquee(advert);
}

QString TMAIN::shopCaption(const QString& shopName) const {
  // Shop name "X" gives the caption "X管理系统".
  return shopName + QString::fromUtf8(kProductSuffix);
}

QAction* TMAIN::action(const QString& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TMAIN::menu(const QString& name) const {
  auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

void TMAIN::setOpener(const QString& item, std::function<void()> open) {
  // A later call for the same item replaces the earlier opener.
  openers_[item] = std::move(open);
}

void TMAIN::itemTriggered(const QString& name) {
  // A name with no menu-table row runs its opener with no gate at all.
  if (const MenuItem* row = findMenuItem(name)) {
    const MenuGate& g = row->gate;
    if (g.adminText && !RequireAdministrator(app_, this, u(g.adminText), u(g.adminTitle))) return;
    // asks == 1 asks once and asks == 3 asks three times; any other count asks nothing before the
    // opener.
    if (g.question && g.asks == 1 &&
        !app_.dialogs().okCancel(this, u(g.question), QStringLiteral("询问"), Icon::Question))
      return;
    if (g.question && g.asks == 3 &&
        !ConfirmThreeTimes(app_, this, u(g.question), QStringLiteral("询问"), kAskPrefixes))
      return;
  }
  auto it = openers_.find(name);
  // An item with no opener, or an empty one, does nothing.
  if (it != openers_.end() && it->second) it->second();
}

void TMAIN::N42Click() {
  if (!app_.dialogs().okCancel(this,
                               QStringLiteral("确实要恢复“顾客收/付件消费记录查询”中的“管理完成情况”功能？"),
                               QStringLiteral("询问"), Icon::Question))
    return;
  // A failed write shows the error, and the success message is not shown.
  try {
    app_.settings().write(keys::ManageCompletion, QStringLiteral("是"));
  } catch (const SettingsError& e) {
    showError(app_.dialogs(), this, errorText(e));
    return;
  }
  app_.dialogs().message(
      this, QStringLiteral("管理完成情况的功能已经开启，请您重新打开顾客收/付件消费记录查询使用，谢谢！"),
      QStringLiteral("提示"), Icon::Information);
}

bool TMAIN::clickItem(const QString& name) {
  QAction* a = action(name);
  // The enabled check gives the caller a false result, so it can tell that nothing ran.
  if (!a || !a->isEnabled()) return false;
  // trigger() emits triggered, which reaches itemTriggered or clickItem through the connections
  // made in the builds.
  a->trigger();
  return true;
}

QWidget* TMAIN::childWindow(const QString& caption) const {
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->windowTitle() == caption) return sub->widget();
  return nullptr;
}

bool TMAIN::ActivateChild(const QString& caption) {
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (sub->windowTitle() == caption) {
      // Restored as the system command restore does: a minimised child comes back.
      if (sub->isMinimized()) sub->setWindowState(sub->windowState() & ~Qt::WindowMinimized);
      // showNormal also brings a maximised child back to its normal size.
      sub->showNormal();
      // A child left disabled is enabled again, so it can take focus and input.
      sub->setEnabled(true);
      sub->show();
      mdi_->setActiveSubWindow(sub);
      sub->setFocus();
      return true;
    }
  }
  return false;
}

QMdiSubWindow* TMAIN::addChild(QWidget* w, const QString& caption, QPoint at) {
  // Both the widget and its sub-window delete themselves on close, so the frame owns `w` from here
  // on.
  w->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  // The caption goes on the sub-window too, because childWindow and ActivateChild compare the
  // sub-window's title.
  w->setWindowTitle(caption);
  // The default (-1, -1), or any negative coordinate, leaves the placement to the child area.
  if (at.x() >= 0 && at.y() >= 0) sub->move(at);
  sub->show();
  // Runs after show and after any move, so it works on the child's shown size and place.
  fitInChildArea(sub, mdi_->viewport()->size());
  sub->raise();
  mdi_->setActiveSubWindow(sub);
  return sub;
}

void TMAIN::applyShopName(const QString& shopName) {
  const QString caption = shopCaption(shopName);
  setWindowTitle(caption);
  Label1->setText(caption);
  // Sized to the new text first, because centreLabelPlace centres by the label's width.
  Label1->adjustSize();
  placeCentreLabel();
}

void TMAIN::setMarquee(const QString& text) {
  RzMarqueeStatus1->setText(text);
}
QString TMAIN::marqueeText() const {
  return RzMarqueeStatus1->text();
}

bool TMAIN::loadBackground(const QString& file) {
  // Hidden first, so a failed load leaves no old picture showing.
  Image1->hide();
  QPixmap pm;
  if (file.isEmpty() || !pm.load(file)) return false;
  Image1->setPixmap(pm);
  Image1->setGeometry(mdi_->viewport()->rect());
  // Lowered beneath the child windows and the shop-name label that share the viewport.
  Image1->lower();
  Image1->show();
  return true;
}

void TMAIN::setToolTextColor(const QColor& c) {
  QPalette p = RzToolbar1->palette();
  // Only the Active and Inactive groups change; disabled buttons keep the palette's disabled text
  // colour.
  p.setColor(QPalette::Active, QPalette::ButtonText, c);
  p.setColor(QPalette::Inactive, QPalette::ButtonText, c);
  RzToolbar1->setPalette(p);
}

void TMAIN::setCentreLabelColor(const QColor& c) {
  QPalette p = Label1->palette();
  p.setColor(QPalette::WindowText, c);
  Label1->setPalette(p);
}

void TMAIN::setCentreLabelVisible(bool visible) {
  Label1->setVisible(visible);
}

void TMAIN::setFactoryVisible(bool visible) {
  const MenuItem* factory = findMenuItem(u"N74");
  action(QString::fromLatin1(factory->name))->setVisible(visible);
  action(QString::fromLatin1(factory->button.name))->setVisible(visible);
}

void TMAIN::setOperatorPane(const QString& text) {
  RzStatusPane1->setText(text);
}
QString TMAIN::operatorPane() const {
  return RzStatusPane1->text();
}

QPoint TMAIN::centreLabelPlace() const {
  // Integer division truncating toward zero, so an odd remainder leaves the label a pixel
  // left and up of the exact middle.
  return {(width() - Label1->width()) / 2, (height() - 2 * Label1->height()) / 2};
}

void TMAIN::placeCentreLabel() {
  Label1->move(centreLabelPlace());
}

void TMAIN::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // Re-centred after the base class has handled the new size.
  placeCentreLabel();
}

bool TMAIN::eventFilter(QObject* watched, QEvent* e) {
  if (watched == mdi_->viewport() && e->type() == QEvent::Resize)
    Image1->setGeometry(mdi_->viewport()->rect());
  return QMainWindow::eventFilter(watched, e);
}

bool TMAIN::event(QEvent* e) {
  // A tool button's hint shows as its tool tip; the status bar keeps the operator, the
  // marquee and the clock instead of giving its whole width to the hint.
  if (e->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(e);
}

void TMAIN::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Later shows, such as after a restore from minimised, start nothing.
  if (shownOnce_) return;
  shownOnce_ = true;
  // Stops any pending hint, so the hint can only follow the login.
  Timer3->stop();
  if (loginOnFirstShow_) Timer1->start();
}

void TMAIN::Timer1Timer() {
  // Stopped explicitly so that a direct call, such as from a test, leaves no pending shot behind.
  Timer1->stop();
  Tloginform& login = app_.form<Tloginform>();
  app_.dialogs().exec(login);
  if (!login.loggedIn()) {
    // The program ends here unless a login succeeded.
    app_.dialogs().quit(0);
    return;
  }
  // Only a successful login leads on to the resolution hint.
  Timer3->start();
}

void TMAIN::Timer3Timer() {
  Timer3->stop();
  // An empty flag or any value other than "未" shows nothing.
  if (ResolutionHintFlag != QStringLiteral("未")) return;
  app_.dialogs().message(
      this,
      QStringLiteral(
          "本软件使用的最佳电脑分辨率为1280*768，建议调整电脑分辨率为1280*768以便达到软件的最佳显示效果！"
          "低于1280*768分辨率软件显示不全。如果软件显示不全而您又不清楚显示不全的原因，可以联系我们，"
          "我们远程给你修改电脑设置(本提示只显示一次)。"),
      QStringLiteral("温馨提示"), Icon::Information);
  try {
    app_.settings().write(keys::ResolutionHint, QStringLiteral("已"));
  } catch (const SettingsError&) {
    // A hint that shows again next time is no harm.
  }
  // Set in memory even when the write failed, so the hint shows at most once in this run.
  ResolutionHintFlag = QStringLiteral("已");
}

void TMAIN::closeEvent(QCloseEvent* e) {
  // Set once the first close has been confirmed, so the later closes during quitting pass without
  // asking again.
  if (closing_) {
    e->accept();
    return;
  }
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要退出本系统吗？"), QStringLiteral("系统提示"),
                               Icon::Question)) {
    // Ignoring the event keeps the frame open and running.
    e->ignore();
    return;
  }
  // Set before the close sequence, since that sequence opens dialogs and calls quit.
  closing_ = true;
  closeSequence();
  e->accept();
  app_.dialogs().quit(0);
}

void TMAIN::closeSequence() {
  const QString prompt = app_.settings().read(keys::BackupPrompt);
  // The day's automatic backup: a consistent copy through SQLite, never reported. The
  // folder is made when missing, since the exit prompt tells the operator a copy exists.
  QDir(app_.folder()).mkpath(QStringLiteral("backup"));
  // The file is backup/<ISO date>.bak, so a second exit on the same day reuses the name; the
  // result is not checked.
  backupDatabase(app_.db(), app_.path(QStringLiteral("backup/") + isoDate(app_.clock().today()) +
                                      QStringLiteral(".bak")));
  // The backup prompt appears only when the setting is exactly "是".
  if (prompt != QStringLiteral("是")) return;
  Tbeifentishi& ask = app_.form<Tbeifentishi>();
  app_.dialogs().exec(ask);
  if (ask.Choice == QStringLiteral("备份")) {
    // Goes through N3's gate and its save dialog, and does nothing if N3 is disabled.
    clickItem(QStringLiteral("N3"));
  } else if (ask.Choice == QStringLiteral("不提醒")) {
    try {
      // Choosing not to be reminded stores "否", so the prompt stops at later exits.
      app_.settings().write(keys::BackupPrompt, QStringLiteral("否"));
    } catch (const SettingsError&) {
      // The prompt simply shows again at the next exit.
    }
  }
}

}  // namespace yl
