/*
 * Sends member text messages, either straight to one member or to many through the picker window.
 * Each path first asks a yes/no question, reads the SMS account and asks for the text through
 * askText. The one-member path then sends with SendSms. The mass paths load the picker with a
 * member query and the body. Both mass paths also require an administrator, and the reminder asks
 * for a threshold before it lists anyone.
 */
#include "members/membersms.h"

#include <QPlainTextEdit>

#include "members/duanxinhuiyuanfrm.h"
#include "members/duanxinneirongfrm.h"
#include "members/memberfile.h"
#include "members/tixingbiaozhunfrm.h"
#include "platform/app.h"
#include "platform/checklistview.h"
#include "shell/duanxinfrm.h"
#include "shell/procedures.h"

namespace yl {

namespace {

const char* const kMassRefusal = "只有系统管理员有群发短信的权限！请用系统管理员身份登陆后进行群发短信操作！";

// Shows the text dialog with `preset`; the trimmed text when confirmed and not empty.
std::optional<QString> askText(App& app, const QString& preset) {
  Tduanxinneirong& dlg = app.form<Tduanxinneirong>();
  // The preset replaces whatever the memo held before the dialog is shown.
  dlg.Memo1->setPlainText(preset);
  app.dialogs().exec(dlg);
  const QString text = dlg.text();
  // A cancelled dialog or an empty text gives nullopt, and every caller stops there.
  if (!dlg.Confirmed || text.isEmpty()) return std::nullopt;
  return text;
}

// Whether the picker opens over an empty list: the mass message opens it whatever the member
// file holds; the reminder only when someone is at or below the threshold.
enum class EmptyList { Open, Skip };

void showPicker(App& app, const SmsAccount& account, const QString& body, const BoundQuery& members,
                EmptyList empty) {
  try {
    Tduanxinhuiyuan& picker = app.form<Tduanxinhuiyuan>();
    picker.Account = account;
    picker.Body = body;
    picker.loadMembers(members.sql, members.values);
    // With Skip and no matching member, the picker is not shown at all.
    if (empty == EmptyList::Skip && picker.ListView1->rowCount() == 0) return;
    app.dialogs().exec(picker);
  } catch (...) {
    // Messages are a courtesy: nothing that goes wrong here touches the shop's data.
  }
}

}  // namespace

void sendToOneMember(App& app, QWidget* owner, const QString& name, const QString& phone) {
  if (!app.dialogs().okCancel(owner, QStringLiteral("确实对该会员发送短信吗？"), QStringLiteral("询问"),
                              Icon::Question))
    return;
  const SmsAccount account = ReadSmsAccount(app);
  const QString to = phone.trimmed();
  // A blank phone ends quietly, after the account is read and before any text is asked.
  if (to.isEmpty()) return;
  const auto text = askText(app, QString());
  if (!text) return;
  // Example: a name of " X " and text "T" send "尊敬的X。T"; the name is trimmed first.
  SendSms(app, account, to, QStringLiteral("尊敬的") + name.trimmed() + QStringLiteral("。") + *text,
          SmsLabels::Colon);
}

void sendToManyMembers(App& app, QWidget* owner) {
  if (!RequireAdministrator(app, owner, QString::fromUtf8(kMassRefusal))) return;
  if (!app.dialogs().okCancel(owner, QStringLiteral("确实要群发短信吗？"), QStringLiteral("询问"),
                              Icon::Question))
    return;
  const SmsAccount account = ReadSmsAccount(app);
  const auto text = askText(app, QString());
  if (!text) return;
  showPicker(app, account, QStringLiteral("尊敬的客户！") + *text, allMembersByCardQuery(), EmptyList::Open);
}

void sendLowBalanceReminder(App& app, QWidget* owner) {
  if (!RequireAdministrator(app, owner, QString::fromUtf8(kMassRefusal))) return;
  if (!app.dialogs().okCancel(owner, QStringLiteral("确实要群发充值提醒短信吗？"), QStringLiteral("询问"),
                              Icon::Question))
    return;
  const SmsAccount account = ReadSmsAccount(app);
  const auto text = askText(
      app, QStringLiteral("您在本店办理的会员卡内金额已经不足，为了不影响您在本店刷卡消费，请及时充值！"));
  if (!text) return;
  Ttixingbiaozhun& threshold = app.form<Ttixingbiaozhun>();
  app.dialogs().exec(threshold);
  // An unset Threshold ends the reminder without listing anyone.
  if (!threshold.Threshold) return;
  showPicker(app, account, QStringLiteral("尊敬的客户！") + *text, lowBalanceQuery(*threshold.Threshold),
             EmptyList::Skip);
}

}  // namespace yl
