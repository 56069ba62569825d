#include "stock/daoru1frm.h"

#include "platform/app.h"

namespace yl {

Tdaoru1::Tdaoru1(App& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("Tdaoru1"));
  setWindowTitle(caption());
}

}  // namespace yl
