#include "platform/app.h"

namespace yl {

App::App(QString programFolder, std::unique_ptr<Dialogs> dialogs, std::unique_ptr<Clock> clock)
    : folder_(std::move(programFolder)), dialogs_(std::move(dialogs)), clock_(std::move(clock)) {}

App::~App() {
  // Windows made later may refer to earlier ones: free them in reverse order.
  while (!forms_.empty()) {
    QWidget* w = forms_.back().second;
    forms_.pop_back();
    delete w;
  }
}

}  // namespace yl
