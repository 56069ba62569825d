#pragma once
// The main window: the frame every other window is reached from. Its menu items, tool
// buttons and pop-up items are QActions under the shop's item names ("N3", "RzToolButton4",
// "N54"), built from the menu table (shell/menutable.h); the login enables them by the
// operator's flags. Windows open one another through shell/windows.h (openChild, clickItem).
#include <QMainWindow>
#include <QPoint>
#include <functional>
#include <map>

#include "platform/app.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace yl {

class MarqueeLabel;

// Shown after the shop name in the caption and the centre label.
inline const char* const kProductSuffix = "管理系统";

class TMAIN : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMAIN(App& app, QWidget* parent = nullptr);
  ~TMAIN() override;

  QMdiArea* mdiArea() const { return mdi_; }
  QString shopCaption(const QString& shopName) const;

  // A menu item, tool button or pop-up item by its name ("N3", "RzToolButton4"); null if none.
  QAction* action(const QString& name) const;
  QMenu* menu(const QString& name) const;  // "N1" … "N46", "N78", "PopupMenu1"

  // What a menu item opens. The item's own gate (its permission flag, or the administrator
  // test and the questions it asks first) is applied by the main window before `open`
  // runs, so an opener never repeats it. Items without an opener do nothing yet.
  void setOpener(const QString& item, std::function<void()> open);
  bool hasOpener(const QString& item) const { return openers_.count(item) > 0; }

  // Clicks an item from code as the operator would; false (and nothing done) when there is
  // no such item or it is disabled.
  bool clickItem(const QString& name);

  // Brings the open child window captioned `caption` forward; false when none is open.
  bool ActivateChild(const QString& caption);
  // The window inside the open child captioned `caption`; null when none is open.
  QWidget* childWindow(const QString& caption) const;
  // Puts `w` into the frame as a child window captioned `caption` and shows it; `at` is the
  // child's own place in the frame when it has one.
  QMdiSubWindow* addChild(QWidget* w, const QString& caption, QPoint at = QPoint(-1, -1));

  // What the settings windows change on the main window at once.
  void applyShopName(const QString& shopName);  // caption and centre label
  void setMarquee(const QString& text);         // the advertising line in the status bar
  bool loadBackground(const QString& file);     // false (picture hidden) when it cannot be loaded
  void setToolTextColor(const QColor& c);
  void setCentreLabelColor(const QColor& c);
  void setCentreLabelVisible(bool visible);
  void setFactoryVisible(bool visible);  // N74 and RzToolButton7

  // The login's view of the frame: the operator pane and the permission targets.
  void setOperatorPane(const QString& text);
  QString operatorPane() const;
  QString marqueeText() const;

  // Whether the first showing starts the login timer (tests drive the login themselves).
  void setLoginOnFirstShow(bool on) { loginOnFirstShow_ = on; }

  // Start-up steps, callable by tests: the login of Timer1 and the hint of Timer3.
  void Timer1Timer();
  void Timer3Timer();
  const QString& resolutionHintFlag() const { return ResolutionHintFlag; }

  // The centre label's place: centred across, a label's height above the middle.
  QPoint centreLabelPlace() const;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void readSettings();
  void itemTriggered(const QString& name);
  void N42Click();
  void closeSequence();
  void placeCentreLabel();
  void updateClock();

  App& app_;
  QMdiArea* mdi_ = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QToolBar* RzToolbar1 = nullptr;
  QLabel* RzStatusPane2 = nullptr;
  QLabel* RzStatusPane1 = nullptr;
  MarqueeLabel* RzMarqueeStatus1 = nullptr;
  QLabel* RzClockStatus1 = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer3 = nullptr;
  QTimer* clockTimer_ = nullptr;
  QString ResolutionHintFlag;
  bool shownOnce_ = false;
  bool loginOnFirstShow_ = true;
  bool closing_ = false;
  std::map<QString, std::function<void()>> openers_;
  // The frame's own actions by name; child windows may use the same names for theirs.
  std::map<QString, QAction*> actions_;
  std::map<QString, QMenu*> menus_;
};

// Closes a window wherever it lives: its child frame inside the main window, or itself.
void closeWindow(QWidget* w);

}  // namespace yl
