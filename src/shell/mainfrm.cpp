#include "shell/mainfrm.h"

#include <QMdiArea>

#include "platform/app.h"

namespace yl {

TMAIN::TMAIN(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName(QStringLiteral("TMAIN"));
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  app_.setMainWindow(this);
  const QString shop = app_.settings().read(QStringLiteral("店铺名称"), QStringLiteral("******美容美发店"));
  setWindowTitle(shopCaption(shop));
}

QString TMAIN::shopCaption(const QString& shopName) const {
  return shopName + QString::fromUtf8(kProductSuffix);
}

}  // namespace yl
