#pragma once
// Free-text messages to members, started from the member list: one member, many members
// ticked in a picker, and the low-balance reminder. Each reads the gateway account, asks for
// the text in the SMS text dialog and sends through the one sender; a failed send is ignored.
#include <QString>

class QWidget;

namespace yl {

class App;

// "单个会员发送短信": one message to `phone` (trimmed; nothing when empty), addressed to `name`.
void sendToOneMember(App& app, QWidget* owner, const QString& name, const QString& phone);
// "多个会员群发短信" (administrator): one text to the members ticked in the picker.
void sendToManyMembers(App& app, QWidget* owner);
// "发送提醒充值短信" (administrator): the reminder to members at or below a typed balance.
void sendLowBalanceReminder(App& app, QWidget* owner);

}  // namespace yl
