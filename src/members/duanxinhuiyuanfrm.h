#pragma once
// The member picker of the mass messages, made once and kept: the caller loads the members,
// sets the account and the text, and shows it modally. "确定发送" sends the text to every
// ticked member with a mobile number, 100 numbers to a message; the window has no close box.
#include <QDialog>

#include "core/sql.h"
#include "shell/duanxinfrm.h"

class QPushButton;

namespace yl {

class App;
class CheckListView;

class Tduanxinhuiyuan : public QDialog {
  Q_OBJECT
 public:
  explicit Tduanxinhuiyuan(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("请选择要发送短信的会员"); }

  // Input: the gateway account and the text (footer added by the sender).
  SmsAccount Account;
  QString Body;
  // Result: the batches sent, each a list of numbers joined by ",".
  QStringList SentBatches;

  // The members offered. Throws DbError.
  void loadMembers(const QString& sql, const Values& values);

  CheckListView* ListView1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // 确定发送
  QPushButton* BitBtn2 = nullptr;  // 取消发送

 public slots:
  void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  App& app_;
};

}  // namespace yl
