#pragma once
// The main window: the frame every other window is reached from.
#include <QMainWindow>

class QMdiArea;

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

 private:
  App& app_;
  QMdiArea* mdi_ = nullptr;
};

}  // namespace yl
