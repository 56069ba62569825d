#include "shell/mainfrm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <optional>

#include "core/backup.h"
#include "core/dates.h"
#include "core/settingkeys.h"
#include "platform/errors.h"
#include "platform/marquee.h"
#include "shell/beifentishifrm.h"
#include "shell/login.h"
#include "shell/menus.h"
#include "shell/procedures.h"

namespace yl {

namespace {

// One main-menu entry: a name and caption, "-" for a separator, "-h" for a hidden one (it
// would otherwise stand next to another where the hidden item between them was), ">" opens a
// sub-menu and "<" closes it.
struct Entry {
  const char* name;
  const char* caption;
};

struct TopMenu {
  const char* name;
  const char* caption;
  Qt::Key shortcut;  // Qt::Key_unknown when none
  std::initializer_list<Entry> entries;
};

const TopMenu kMenus[] = {
    {"N1",
     "系统设置",
     Qt::Key_F1,
     {{"N11", "操作人员登录密码修改"},
      {"N2", "操作人员及权限设置"},
      {"N55", "更改店铺名称、背景图片、滚动字幕"},
      {"N7", "小票打印、店铺名称设置"},
      {"N84", "短信功能设置"},
      {"-", ""},
      {"N13", "服务项目--价格设置"},
      {"N38", "常用服务项目设置"},
      {"N6", "收件自动弹出界面设置"},
      {"N5", "牌号管理"},
      {"N87", "技师、助理档案管理"},
      {"N34", "业务员档案管理"},
      {"-", ""},
      {"N42", "开启“管理完成情况”功能"},
      {"-h", ""},
      {"N3", "数据备份"},
      {"N12", "数据恢复"},
      {"N25", "历史数据删除"},
      {"N4", "数据初始化"},
      {"-", ""},
      {"N8", "退出系统"}}},
    {"N9",
     "会员管理",
     Qt::Key_F2,
     {{"N76", "启用/关闭积分功能、会员积分比例设置"},
      {"N36", "会员类型设置"},
      {"N14", "会员档案管理"},
      {"N30", "新增会员"},
      {"N15", "会员充值/充次"},
      {"-", ""},
      {"N10", "会员卡挂失/换卡"},
      {"-", ""},
      {"N68", "会员密码验证、卡内金额透支设置"},
      {"-", ""},
      {"N32", "会员密码修改"},
      {"-", ""},
      {"N31", "会员密码忘记"},
      {"-", ""},
      {">", "N78"},
      {"N79", "单个会员赠送积分"},
      {"N80", "全部会员赠送积分"},
      {"<", ""},
      {"N81", "会员积分兑换"},
      {"-", ""},
      {"N86", "全部会员积分清零"}}},
    {"N16",
     "基本业务",
     Qt::Key_F3,
     {{"N17", "前台营业"},
      {"N74", "物品送工厂处理/返回"},
      {"N18", "付件(修改牌号)"},
      {"N37", "欠款统一结账"},
      {"-", ""},
      {"N45", "日常收入/支出"}}},
    {"N33",
     "商品管理",
     Qt::Key_unknown,
     {{"N51", "商品库存管理(商品入库)"},
      {"N50", "商品销售"},
      {"N21", "商品入库记录查询"},
      {"N52", "商品销售记录查询"}}},
    {"N88",
     "用料管理",
     Qt::Key_unknown,
     {{"N89", "用料库存管理(用料入库)"},
      {"N90", "用料支出"},
      {"N91", "用料入库记录查询"},
      {"N92", "用料支出记录查询"}}},
    {"N19",
     "统计报表",
     Qt::Key_F4,
     {{"N20", "操作人员收款报表/结账单"},
      {"N22", "会员充值历史记录"},
      {"N29", "会员卡刷卡记录"},
      {"N23", "营业记录查询"},
      {"N27", "会员卡挂失/换卡历史记录"},
      {"N28", "业务一览"},
      {"N93", "技师、助理提成统计"},
      {"N35", "业务员业绩汇总"},
      {"-", ""},
      {"N53", "日常收入/支出报表"},
      {"-", ""},
      {"N72", "活跃客户统计"},
      {"-", ""},
      {"N83", "会员积分增减历史记录"},
      {"-", ""},
      {"N24", "营业记录删除(撤单)记录查询"}}},
    {"N46", "系统帮助", Qt::Key_unknown, {{"N47", "系统帮助"}, {"N39", "常见问题"}, {"N48", "关于本系统"}}},
};

const char* const kSubMenuCaptionN78 = "会员赠送积分";

// Hidden for the whole run (N74 too, until the shop appearance settings show it).
const char* const kHiddenItems[] = {"N6", "N5", "N42", "N18", "N74"};

struct ToolButton {
  const char* name;
  const char* caption;
  const char* runs;  // the main-menu item whose Click it runs
  const char* hint;
  const char* glyph;
  QRgb colour;
};

const ToolButton kToolButtons[] = {
    {"RzToolButton4", "前台营业", "N17", "接待顾客，录入服务项目等信息，散客收款、会员扣款！", "营",
     0xffd9534f},
    {"RzToolButton7", "送工厂处理/返回", "N74",
     "本功能可以点菜单：系统设置→更改店铺名称、背景图片、滚动字幕，找到选项设置停用或启用！", "厂",
     0xff8e6c8a},
    {"RzToolButton5", "付件", "N18", "", "付", 0xff5b8fd9},
    {"RzToolButton6", "会员管理/新增会员", "N14", "增加会员！", "会", 0xff3a9d5d},
    {"RzToolButton10", "商品销售", "N50", "商品销售！", "商", 0xffe08a1e},
    {"RzToolButton8", "收款(结账)报表", "N20", "收款人员收款报表统计！", "报", 0xff2f7fb8},
    {"RzToolButton2", "暂时离开", "", "暂时离开同时不想关闭软件请点这里！", "离", 0xff7a7a7a},
    {"RzToolButton3", "退出", "", "", "退", 0xffb03a2e},
    {"RzToolButton1", "快捷通道", "", "", "快", 0xff16a2a2},
};

struct PopupEntry {
  const char* name;  // "-" separator, "-h" hidden separator
  const char* caption;
  const char* runs;
  bool hidden;
};

const PopupEntry kPopup[] = {
    {"N54", "更改店铺名称、背景图片、滚动字幕", "N55", false},
    {"N56", "小票打印、店铺名称设置", "N7", false},
    {"N57", "基础信息设置(服务项目、颜色、瑕疵等)", "N13", true},
    {"-", "", "", true},
    {"N59", "收件自动弹出界面设置", "N6", true},
    {"-", "", "", false},
    {"N61", "前台营业", "N17", false},
    {"N62", "付件(处理好的物品交付给顾客)", "N18", true},
    {"-", "", "", false},
    {"N64", "新增会员", "N30", false},
    {"N63", "会员充值/充次", "N15", false},
    {"N70", "会员密码验证、卡内金额透支设置", "N68", false},
};

// Items whose own handler refuses every operator but the administrator.
struct AdminGate {
  const char* item;
  const char* text;
  const char* title;
};

const char* const kAdminGeneric = "只有系统管理员有此权限！请用系统管理员身份登陆后进行操作！";
const AdminGate kAdminGates[] = {
    {"N84", "只有系统管理员有设置短信功能的权限！请用系统管理员身份登陆后进行设置短信功能操作！", "提示"},
    {"N38", "只有系统管理员有此权限！请用系统管理员身份登陆后进行此操作！", "提示"},
    {"N76", kAdminGeneric, "提示"},
    {"N68", kAdminGeneric, "提示"},
    {"N31", kAdminGeneric, "错误"},
    {"N79", kAdminGeneric, "提示"},
    {"N80", kAdminGeneric, "提示"},
    {"N72", "只有系统管理员有进行活跃客户统计的权限！请用系统管理员身份登陆后进行活跃客户统计操作！", "提示"},
};

QString u(const char* s) {
  return QString::fromUtf8(s);
}

// A 32×32 tool-bar picture: the button's key character on a coloured tile.
QIcon toolIcon(const char* glyph, QRgb colour) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(colour));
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
  const long long v = text.trimmed().toLongLong(&ok);
  if (!ok || v < 0 || v > 0xFFFFFF) return std::nullopt;
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

}  // namespace

void closeWindow(QWidget* w) {
  if (!w) return;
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

  // The background picture fills the client area; the shop name stands centred over it.
  Image1 = new QLabel(mdi_->viewport());
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setScaledContents(true);
  Image1->hide();
  Label1 = new QLabel(mdi_->viewport());
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  QFont lf = Label1->font();
  lf.setPixelSize(60);
  lf.setBold(true);
  Label1->setFont(lf);
  setCentreLabelColor(QColor(0, 128, 128));  // design colour teal
  mdi_->viewport()->installEventFilter(this);

  buildMenus();
  buildToolBar();
  buildStatusBar();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TMAIN::Timer1Timer);
  Timer3 = new QTimer(this);
  Timer3->setObjectName(QStringLiteral("Timer3"));
  Timer3->setInterval(1000);
  Timer3->setSingleShot(true);
  connect(Timer3, &QTimer::timeout, this, &TMAIN::Timer3Timer);

  // The program's own picture in the title bars of the frame and its child windows.
  QApplication::setWindowIcon(toolIcon("芸", 0xff16a2a2));
  app_.setMainWindow(this);
  readSettings();
  // Every item learns what it opens once the frame has its actions.
  wireMenus(app_, *this);
}

TMAIN::~TMAIN() {
  if (app_.mainWindow() == this) app_.setMainWindow(nullptr);
}

void TMAIN::buildMenus() {
  for (const TopMenu& tm : kMenus) {
    QMenu* m = menuBar()->addMenu(u(tm.caption));
    m->setObjectName(QString::fromLatin1(tm.name));
    m->menuAction()->setObjectName(QString::fromLatin1(tm.name));
    menus_[m->objectName()] = m;
    if (tm.shortcut != Qt::Key_unknown) {
      // The short-cut drops the menu down, as its key in the menu bar would.
      auto* sc = new QShortcut(QKeySequence(tm.shortcut), this);
      sc->setObjectName(QString::fromLatin1(tm.name) + QStringLiteral("Shortcut"));
      connect(sc, &QShortcut::activated, this, [this, m] { menuBar()->setActiveAction(m->menuAction()); });
    }
    QMenu* target = m;
    for (const Entry& e : tm.entries) {
      const QString name = QString::fromLatin1(e.name);
      if (name == QLatin1String("-") || name == QLatin1String("-h")) {
        target->addSeparator()->setVisible(name == QLatin1String("-"));
      } else if (name == QLatin1String(">")) {
        target = m->addMenu(u(kSubMenuCaptionN78));
        target->setObjectName(u(e.caption));
        target->menuAction()->setObjectName(u(e.caption));
        menus_[target->objectName()] = target;
      } else if (name == QLatin1String("<")) {
        target = m;
      } else {
        QAction* a = target->addAction(u(e.caption));
        a->setObjectName(name);
        actions_[name] = a;
        connect(a, &QAction::triggered, this, [this, name] { itemTriggered(name); });
      }
    }
  }
  for (const char* h : kHiddenItems) action(QString::fromLatin1(h))->setVisible(false);
}

void TMAIN::buildToolBar() {
  RzToolbar1 = new QToolBar(this);
  RzToolbar1->setObjectName(QStringLiteral("RzToolbar1"));
  RzToolbar1->setMovable(false);
  RzToolbar1->setFloatable(false);
  RzToolbar1->setIconSize(QSize(32, 32));
  RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  RzToolbar1->setFixedHeight(42);
  QFont tf = RzToolbar1->font();
  tf.setPixelSize(14);
  tf.setBold(true);
  RzToolbar1->setFont(tf);
  addToolBar(Qt::TopToolBarArea, RzToolbar1);

  auto* popup = new QMenu(this);
  popup->setObjectName(QStringLiteral("PopupMenu1"));
  menus_[popup->objectName()] = popup;
  for (const PopupEntry& pe : kPopup) {
    QAction* a = nullptr;
    if (QString::fromLatin1(pe.name) == QLatin1String("-")) {
      a = popup->addSeparator();
    } else {
      a = popup->addAction(u(pe.caption));
      a->setObjectName(QString::fromLatin1(pe.name));
      actions_[a->objectName()] = a;
      const QString runs = QString::fromLatin1(pe.runs);
      connect(a, &QAction::triggered, this, [this, runs] { clickItem(runs); });
    }
    a->setVisible(!pe.hidden);
  }

  bool first = true;
  for (const ToolButton& tb : kToolButtons) {
    // The spacer before a button shows and hides with it.
    QAction* spacer = first ? nullptr : RzToolbar1->addSeparator();
    first = false;
    auto* a = new QAction(toolIcon(tb.glyph, tb.colour), u(tb.caption), this);
    const QString name = QString::fromLatin1(tb.name);
    a->setObjectName(name);
    actions_[name] = a;
    a->setToolTip(u(tb.hint).isEmpty() ? u(tb.caption) : u(tb.hint));
    a->setStatusTip(u(tb.hint));
    const QString runs = QString::fromLatin1(tb.runs);
    if (name == QLatin1String("RzToolButton1")) {
      a->setMenu(popup);
    } else if (name == QLatin1String("RzToolButton3")) {
      connect(a, &QAction::triggered, this, &TMAIN::close);
    } else if (!runs.isEmpty()) {
      connect(a, &QAction::triggered, this, [this, runs] { clickItem(runs); });
    } else {
      connect(a, &QAction::triggered, this, [this, name] { itemTriggered(name); });
    }
    RzToolbar1->addAction(a);
    if (spacer) {
      spacer->setObjectName(name + QStringLiteral("Spacer"));
      connect(a, &QAction::visibleChanged, spacer, [a, spacer] { spacer->setVisible(a->isVisible()); });
    }
    auto* button = qobject_cast<QToolButton*>(RzToolbar1->widgetForAction(a));
    if (button) {
      button->setObjectName(name + QStringLiteral("Button"));
      button->setFixedHeight(40);
      if (name == QLatin1String("RzToolButton1")) button->setPopupMode(QToolButton::InstantPopup);
    }
  }
  // Shown only through the shop appearance settings; the pick-up window stays hidden.
  action(QStringLiteral("RzToolButton7"))->setVisible(false);
  action(QStringLiteral("RzToolButton5"))->setVisible(false);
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
  bar->addWidget(RzStatusPane2);
  bar->addWidget(RzStatusPane1);
  bar->addWidget(RzMarqueeStatus1);
  bar->addWidget(RzClockStatus1);
  clockTimer_ = new QTimer(this);
  clockTimer_->setInterval(1000);
  connect(clockTimer_, &QTimer::timeout, this, &TMAIN::updateClock);
  clockTimer_->start();
  updateClock();
}

void TMAIN::updateClock() {
  // "dddddd tt": the long date and the long time of the Chinese locale.
  const QDateTime now = app_.clock().now();
  RzClockStatus1->setText(now.date().toString(QStringLiteral("yyyy'年'M'月'd'日'")) + QLatin1Char(' ') +
                          now.time().toString(QStringLiteral("H:mm:ss")));
}

void TMAIN::readSettings() {
  const Settings s = app_.settings();
  ResolutionHintFlag = s.read(keys::ResolutionHint);
  const QString shop = s.read(keys::ShopName, QStringLiteral("******美容美发店"));
  const QString advert = s.read(keys::Advert);
  const QString toolColour = s.read(keys::ToolTextColour);
  const QString labelColour = s.read(keys::CentreTextColour);
  const QString showLabel = s.read(keys::ShowCentreText);
  QString background = s.read(keys::Background);
  if (background.isEmpty()) background = app_.path(QStringLiteral("image/001.jpg"));

  setCentreLabelVisible(showLabel == QStringLiteral("是"));
  setFactoryVisible(false);  // N74 is hidden again at every start
  action(QStringLiteral("N74"))->setVisible(false);
  applyShopName(shop);
  loadBackground(background);
  if (auto c = storedColour(toolColour)) setToolTextColor(*c);
  if (auto c = storedColour(labelColour)) setCentreLabelColor(*c);
  setMarquee(advert);
}

QString TMAIN::shopCaption(const QString& shopName) const {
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
  openers_[item] = std::move(open);
}

void TMAIN::itemTriggered(const QString& name) {
  for (const AdminGate& g : kAdminGates) {
    if (name != QLatin1String(g.item)) continue;
    if (!RequireAdministrator(app_, this, u(g.text), u(g.title))) return;
  }
  if (name == QLatin1String("N79")) {
    if (!app_.dialogs().okCancel(this, QStringLiteral("确实对单个会员赠送积分吗？"), QStringLiteral("询问"),
                                 Icon::Question))
      return;
  } else if (name == QLatin1String("N80")) {
    if (!ConfirmThreeTimes(
            app_, this,
            QStringLiteral("确实对全部会员赠送积分吗？该操作不可恢复，所赠送的积分无法删除，请认真核对！"),
            QStringLiteral("询问"), kAskPrefixes))
      return;
  } else if (name == QLatin1String("N42")) {
    N42Click();
    return;
  } else if (name == QLatin1String("N8")) {
    close();
    return;
  }
  auto it = openers_.find(name);
  if (it != openers_.end() && it->second) it->second();
}

void TMAIN::N42Click() {
  if (!app_.dialogs().okCancel(this,
                               QStringLiteral("确实要恢复“顾客收/付件消费记录查询”中的“管理完成情况”功能？"),
                               QStringLiteral("询问"), Icon::Question))
    return;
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
  if (!a || !a->isEnabled()) return false;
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
      sub->showNormal();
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
  w->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  w->setWindowTitle(caption);
  if (at.x() >= 0 && at.y() >= 0) sub->move(at);
  sub->show();
  sub->raise();
  mdi_->setActiveSubWindow(sub);
  return sub;
}

void TMAIN::applyShopName(const QString& shopName) {
  const QString caption = shopCaption(shopName);
  setWindowTitle(caption);
  Label1->setText(caption);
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
  Image1->hide();
  QPixmap pm;
  if (file.isEmpty() || !pm.load(file)) return false;
  Image1->setPixmap(pm);
  Image1->setGeometry(mdi_->viewport()->rect());
  Image1->lower();
  Image1->show();
  return true;
}

void TMAIN::setToolTextColor(const QColor& c) {
  QPalette p = RzToolbar1->palette();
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
  action(QStringLiteral("N74"))->setVisible(visible);
  action(QStringLiteral("RzToolButton7"))->setVisible(visible);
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
  if (shownOnce_) return;
  shownOnce_ = true;
  Timer3->stop();
  if (loginOnFirstShow_) Timer1->start();
}

void TMAIN::Timer1Timer() {
  Timer1->stop();
  Tloginform& login = app_.form<Tloginform>();
  app_.dialogs().exec(login);
  if (!login.loggedIn()) {
    // The program ends here unless a login succeeded.
    app_.dialogs().quit(0);
    return;
  }
  Timer3->start();
}

void TMAIN::Timer3Timer() {
  Timer3->stop();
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
  ResolutionHintFlag = QStringLiteral("已");
}

void TMAIN::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  if (!app_.dialogs().okCancel(this, QStringLiteral("确实要退出本系统吗？"), QStringLiteral("系统提示"),
                               Icon::Question)) {
    e->ignore();
    return;
  }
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
  backupDatabase(app_.db(), app_.path(QStringLiteral("backup/") + isoDate(app_.clock().today()) +
                                      QStringLiteral(".bak")));
  if (prompt != QStringLiteral("是")) return;
  Tbeifentishi& ask = app_.form<Tbeifentishi>();
  app_.dialogs().exec(ask);
  if (ask.Choice == QStringLiteral("备份")) {
    clickItem(QStringLiteral("N3"));
  } else if (ask.Choice == QStringLiteral("不提醒")) {
    try {
      app_.settings().write(keys::BackupPrompt, QStringLiteral("否"));
    } catch (const SettingsError&) {
      // The prompt simply shows again at the next exit.
    }
  }
}

}  // namespace yl
