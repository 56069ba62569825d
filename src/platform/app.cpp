#include "platform/app.h"

#include "platform/errors.h"

namespace yl {

App::App(QString programFolder, std::unique_ptr<Dialogs> dialogs, std::unique_ptr<Clock> clock)
    : folder_(std::move(programFolder)), dialogs_(std::move(dialogs)), clock_(std::move(clock)) {
  addLastResortDialogs(dialogs_.get());
  dm_.setChangeListener([this](const QStringList& tables) { notifyChanged(tables); });
}

App::~App() {
  // Windows made later may refer to earlier ones: free them in reverse order.
  while (!forms_.empty()) {
    QWidget* w = forms_.back().second;
    forms_.pop_back();
    delete w;
  }
  removeLastResortDialogs(dialogs_.get());
}

void App::notifyChanged(const QStringList& tables) {
  emit notice_.changed(tables);
}

QMetaObject::Connection App::onChanged(QObject* context, QStringList tables, std::function<void()> reload) {
  return QObject::connect(
      &notice_, &ChangeNotice::changed, context,
      [this, context, tables = std::move(tables), reload = std::move(reload)](const QStringList& touched) {
        for (const QString& t : touched)
          if (tables.contains(t)) {
            // Heard straight after a commit: a failed reload is shown here and never reaches
            // the save that committed.
            try {
              reload();
            } catch (const DbError& e) {
              showError(*dialogs_, qobject_cast<QWidget*>(context), e.text());
            }
            return;
          }
      });
}

}  // namespace yl
