#pragma once
// The photo of an order line, shown from the history windows (double-click on a line).
#include <QString>

class QWidget;

namespace yl {

class App;

void showLinePhoto(App& app, QWidget* owner, const QString& photoKey);

}  // namespace yl
