#include "shell/mainfrm.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/app.h"

namespace yl {

TMAIN::TMAIN(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName(QStringLiteral("TMAIN"));
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  app_.setMainWindow(this);
  const QString shop = app_.settings().read(QStringLiteral("店铺名称"), QStringLiteral("******美容美发店"));
  applyShopName(shop);
}

QString TMAIN::shopCaption(const QString& shopName) const {
  return shopName + QString::fromUtf8(kProductSuffix);
}

QAction* TMAIN::action(const QString& name) const { return findChild<QAction*>(name); }

bool TMAIN::ActivateChild(const QString& caption) {
  for (QMdiSubWindow* sub : mdi_->subWindowList()) {
    if (sub->windowTitle() == caption) {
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

QMdiSubWindow* TMAIN::addChild(QWidget* w, const QString& caption) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = mdi_->addSubWindow(w);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowTitle(caption);
  w->setWindowTitle(caption);
  sub->show();
  return sub;
}

void TMAIN::applyShopName(const QString& shopName) { setWindowTitle(shopCaption(shopName)); }
void TMAIN::setMarquee(const QString&) {}
bool TMAIN::loadBackground(const QString&) { return false; }
void TMAIN::setToolTextColor(const QColor&) {}
void TMAIN::setCentreLabelColor(const QColor&) {}
void TMAIN::setCentreLabelVisible(bool) {}
void TMAIN::setFactoryVisible(bool) {}

}  // namespace yl
