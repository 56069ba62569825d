#pragma once
// The SMS settings window and the one sender every other window drives.
//
// Settings (menu 短信功能设置, administrator): the gateway account, signature, service phone
// and WeChat, the three automatic-message switches and the messages left on the account.
//
// Sender: a window that texts a customer reads the account before its business save
// (ReadSmsAccount), and after the save succeeded, when the switch it depends on is on,
// calls SendSms with the recipient(s) and its own wording. SendSms fills the hidden sender
// fields, adds the footer and presses the hidden send button; a failure never reaches the
// caller and shows nothing.
#include <QDialog>
#include <QString>
#include <memory>

#include "shell/shellqueries.h"

class QTimer;

namespace Ui {
class Tduanxin;
}

namespace yl {

class App;

// The two label forms of the footer: "服务电话"/"微信" or "服务电话："/"微信：".
enum class SmsLabels { Plain, Colon };

class Tduanxin : public QDialog {
  Q_OBJECT
 public:
  explicit Tduanxin(App& app, QWidget* parent = nullptr);
  ~Tduanxin() override;

  // Every ; * # % < > + space [ ] of the text becomes "%" and the two upper-case hex digits
  // of its byte; every other character is copied as typed.
  static QString EscapeSmsText(const QString& text);

  // The send button: sendSMS with the sender fields. Throws SoapError on any failure.
  void Send();
  // The query button: the balance of the account typed on screen into Edit5. Throws SoapError.
  void QuerySmsBalance();

 protected:
  void showEvent(QShowEvent* e) override;

 private slots:
  void FormShow();
  void Timer1Timer();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();

 private:
  friend SmsAccount ReadSmsAccount(App& app);
  friend void SendSms(App& app, const SmsAccount& account, const QString& recipients, const QString& body,
                      SmsLabels labels);

  void platformError(const QString& text);

  App& app_;
  std::unique_ptr<Ui::Tduanxin> ui;
  QTimer* Timer1 = nullptr;
};

// Reads 短信设置 and puts account and password into the sender fields (before the business
// save). Throws DbError.
SmsAccount ReadSmsAccount(App& app);

// [label + phone + "。"][label + WeChat + "。"]"【" + signature + "】"
QString SmsFooter(const SmsAccount& account, SmsLabels labels);

// Sends `body` + footer to `recipients` (one mobile number, or several joined by ",");
// nothing is sent when there is no recipient. Every failure is swallowed.
void SendSms(App& app, const SmsAccount& account, const QString& recipients, const QString& body,
             SmsLabels labels);

}  // namespace yl
