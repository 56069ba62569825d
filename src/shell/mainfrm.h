#pragma once
// The main window: the frame every other window is reached from.
#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace yl {

class App;

// Shown after the shop name in the caption and the centre label.
inline const char* const kProductSuffix = "管理系统";

class TMAIN : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMAIN(App& app, QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdi_; }
  QString shopCaption(const QString& shopName) const;

  // A menu item, tool button or pop-up item by its name ("N3", "RzToolButton4"); null if none.
  QAction* action(const QString& name) const;

  // Brings the open child window captioned `caption` forward; false when none is open.
  bool ActivateChild(const QString& caption);
  // Puts `w` into the frame as a child window captioned `caption` and shows it.
  QMdiSubWindow* addChild(QWidget* w, const QString& caption);

  // What the settings windows change on the main window at once.
  void applyShopName(const QString& shopName);    // caption and centre label
  void setMarquee(const QString& text);            // the advertising line in the status bar
  bool loadBackground(const QString& file);        // false (picture hidden) when it cannot be loaded
  void setToolTextColor(const QColor& c);
  void setCentreLabelColor(const QColor& c);
  void setCentreLabelVisible(bool visible);
  void setFactoryVisible(bool visible);            // N74 and RzToolButton7

 private:
  App& app_;
  QMdiArea* mdi_ = nullptr;
};

}  // namespace yl
