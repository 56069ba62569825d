#pragma once
// The login dialog: who is at the counter. A successful login records the
// operator in App and turns the operator's flags into enabled menu items and tool buttons.
#include <QDialog>
#include <QSqlRecord>
#include <QStringList>
#include <memory>
#include <vector>

#include "core/sql.h"
#include "platform/app.h"

namespace Ui {
class Tloginform;
}

namespace yl {

class Tloginform : public QDialog {
  Q_OBJECT
 public:
  explicit Tloginform(App& app, QWidget* parent = nullptr);
  ~Tloginform() override;

  // Fills the combo and the password list, selects the first item, clears the password.
  void LoadOperators();
  bool loggedIn() const { return loggedIn_; }
  int selectedIndex() const { return selected_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private slots:
  void button1Click();  // 登陆
  void button2Click();  // 退出
  void Label16Click();  // 不再提示

 private:
  void layoutHint(bool show, int buttonTop);
  void showName();
  // showName at a pick or keystroke: a database error shows in the error box and the login
  // goes on; false when it did.
  bool showNameOrError();
  void fillOperators(const std::vector<QSqlRecord>& operators);
  // Reads the operator list when the opening could not; false (and said) when it still fails.
  bool ensureOperators();
  void refuseUnreadList(const DbError& e);
  void comboLeft();
  void applyPermissions(const QSqlRecord& flags);

  std::unique_ptr<Ui::Tloginform> ui;
  App& app_;
  QStringList passwords_;
  int selected_ = -1;
  bool listRead_ = false;
  bool loggedIn_ = false;
  bool closingByButton_ = false;
};

}  // namespace yl
