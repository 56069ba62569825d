#include "shell/duanxinfrm.h"

#include <QShowEvent>
#include <QSqlRecord>
#include <QTimer>

#include "core/gbk.h"
#include "core/numbers.h"
#include "core/sql.h"
#include "platform/app.h"
#include "platform/errors.h"
#include "platform/showing.h"
#include "shell/info.h"
#include "shell/startup.h"
#include "ui_duanxinfrm.h"

namespace yl {

namespace {

const QString kTitle = QStringLiteral("提示");

void trim(QLineEdit* e) {
  e->setText(e->text().trimmed());
}

}  // namespace

Tduanxin::Tduanxin(App& app, QWidget* parent)
    : QDialog(parent), app_(app), ui(std::make_unique<Ui::Tduanxin>()) {
  ui->setupUi(this);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Tduanxin::Timer1Timer);
  connect(ui->BitBtn1, &QPushButton::clicked, this, &Tduanxin::BitBtn1Click);
  connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->Button1, &QPushButton::clicked, this, &Tduanxin::Button1Click);
  connect(ui->Button2, &QPushButton::clicked, this, &Tduanxin::Button2Click);
}

Tduanxin::~Tduanxin() = default;

QString Tduanxin::EscapeSmsText(const QString& text) {
  // The ten characters are single bytes of the same value in GBK and UTF-8, and no byte of
  // another character: each becomes "%" and its byte in hex. Every other character goes on
  // as typed, one GBK lacks (𠮷, 䶮) included.
  static const QString special = QStringLiteral(";*#%<>+ []");
  QString out;
  out.reserve(text.size() * 3);
  for (const QChar c : text) {
    if (special.contains(c))
      out +=
          QLatin1Char('%') + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

void Tduanxin::Send() {
  for (QLineEdit* e : {ui->Edit1, ui->edit2, ui->Edit3, ui->Edit4}) trim(e);
  // The gateway's reply says nothing the program acts on.
  GetinfoPortType(app_).sendSMS(ui->Edit1->text(), ui->edit2->text(), ui->Edit3->text(),
                                EscapeSmsText(ui->Edit4->text()), QString(), QStringLiteral("1"), QString(),
                                QStringLiteral("1"), QString(), QStringLiteral("4"));
}

void Tduanxin::QuerySmsBalance() {
  ui->Edit1->setText(ui->Edit7->text());
  ui->edit2->setText(ui->Edit6->text());
  const QString answer = GetinfoPortType(app_).getbalance(ui->Edit1->text(), ui->edit2->text());
  ui->Edit5->setText(answer);
  // "-1": the gateway refused the account. Otherwise the gateway counts in tens of messages.
  if (answer != QLatin1String("-1"))
    if (const auto n = parseNumber(answer)) ui->Edit5->setText(numText(*n * 10));
}

void Tduanxin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (shownByProgram(this, e)) FormShow();
}

void Tduanxin::FormShow() {
  for (QLineEdit* ed : {ui->Edit5, ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10}) ed->clear();
  ui->Edit7->setFocus();
  for (QCheckBox* c : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3}) c->setChecked(false);
  try {
    const SmsAccount a = readSmsSettings(app_.db());
    ui->Edit7->setText(a.account);
    ui->Edit8->setText(a.signature);
    ui->Edit6->setText(a.password);
    ui->Edit9->setText(a.phone);
    ui->Edit10->setText(a.wechat);
    ui->CheckBox1->setChecked(a.consumption);
    ui->CheckBox2->setChecked(a.recharge);
    ui->CheckBox3->setChecked(a.walkIn);
  } catch (const DbError& e) {
    // Empty boxes and cleared switches would be saved over the shop's account: the window
    // closes without asking the gateway.
    platformError(e.text());
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  Timer1->start();
}

void Tduanxin::Timer1Timer() {
  Timer1->stop();
  try {
    QuerySmsBalance();
  } catch (const SoapError&) {
    app_.dialogs().message(this, QStringLiteral("请检查电脑是否连接到了互联网！"), kTitle, Icon::Error);
    close();
  }
}

void Tduanxin::BitBtn1Click() {
  for (QLineEdit* e : {ui->Edit6, ui->Edit7, ui->Edit8, ui->Edit9, ui->Edit10}) trim(e);
  const auto refuse = [this](QLineEdit* field, const QString& text) {
    app_.dialogs().message(this, text, kTitle, Icon::Error);
    field->setFocus();
  };
  if (ui->Edit7->text().isEmpty()) return refuse(ui->Edit7, QStringLiteral("请输入用户账户！"));
  if (ui->Edit6->text().isEmpty()) return refuse(ui->Edit6, QStringLiteral("请输入用户密码！"));
  if (ui->Edit8->text().isEmpty())
    return refuse(ui->Edit8, QStringLiteral("请输入发送短信时候显示的短信签名！"));
  // The gateway counts the signature in GBK bytes: eight Chinese characters at most.
  if (gbkLength(ui->Edit8->text()) >= 17)
    return refuse(ui->Edit8, QStringLiteral("短信签名长度不要超过8个汉字！"));

  try {
    saveSmsSettings(app_.db(), {.account = ui->Edit7->text(),
                                .password = ui->Edit6->text(),
                                .signature = ui->Edit8->text(),
                                .phone = ui->Edit9->text(),
                                .wechat = ui->Edit10->text(),
                                .consumption = ui->CheckBox1->isChecked(),
                                .walkIn = ui->CheckBox3->isChecked(),
                                .recharge = ui->CheckBox2->isChecked()});
    app_.dialogs().message(this, QStringLiteral("短信功能设置成功！系统自动显示该账户剩余短信条数！"), kTitle,
                           Icon::Information);
  } catch (const DbError&) {
    app_.dialogs().message(this, QStringLiteral("保存失败！"), kTitle, Icon::Error);
  }

  try {
    QuerySmsBalance();
    if (ui->Edit5->text().isEmpty()) ui->Edit5->setText(QStringLiteral("-1"));
    // An account the gateway does not accept cannot send: the automatic messages go off.
    if (ui->Edit5->text() == QLatin1String("-1")) switchOffAutomaticSms(app_.db());
  } catch (const SoapError& e) {
    platformError(e.text());
  } catch (const DbError& e) {
    platformError(e.text());
  }
}

// Nobody clicks the hidden buttons; a click from code must not let an error escape.
void Tduanxin::Button1Click() {
  try {
    Send();
  } catch (const SoapError&) {
  }
}

void Tduanxin::Button2Click() {
  try {
    QuerySmsBalance();
  } catch (const SoapError& e) {
    platformError(e.text());
  }
}

void Tduanxin::platformError(const QString& text) {
  showError(app_.dialogs(), this, text);
}

SmsAccount ReadSmsAccount(App& app) {
  const SmsAccount a = readSmsSettings(app.db());
  Tduanxin& sender = app.form<Tduanxin>();
  sender.ui->Edit1->setText(a.account);
  sender.ui->edit2->setText(a.password);
  return a;
}

QString SmsFooter(const SmsAccount& account, SmsLabels labels) {
  const bool colon = labels == SmsLabels::Colon;
  QString out;
  if (!account.phone.isEmpty())
    out += (colon ? QStringLiteral("服务电话：") : QStringLiteral("服务电话")) + account.phone +
           QStringLiteral("。");
  if (!account.wechat.isEmpty())
    out +=
        (colon ? QStringLiteral("微信：") : QStringLiteral("微信")) + account.wechat + QStringLiteral("。");
  return out + QStringLiteral("【") + account.signature + QStringLiteral("】");
}

void SendSms(App& app, const SmsAccount& account, const QString& recipients, const QString& body,
             SmsLabels labels) {
  try {
    Tduanxin& sender = app.form<Tduanxin>();
    sender.ui->Edit1->setText(account.account);
    sender.ui->edit2->setText(account.password);
    sender.ui->Edit3->setText(recipients);
    if (recipients.trimmed().isEmpty()) return;
    sender.ui->Edit4->setText(body + SmsFooter(account, labels));
    sender.Send();
  } catch (...) {
    // A message that cannot go out never stops the business it reports.
  }
}

}  // namespace yl
