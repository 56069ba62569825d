#pragma once
// Member cards as the password and points windows find them, the card password change, and
// the two payment rules of the settings file (需要密码, 透支), each decided in one place.
#include <QSqlRecord>
#include <QString>
#include <optional>

class QWidget;

namespace yl {

class App;
class Settings;
class Transaction;

enum class CardState { Found, Lost, Unknown };

// A lost card (挂失记录) first, then whether 会员信息 has the card; `member` gets its row.
CardState findCard(App& app, const QString& card, QSqlRecord* member = nullptr);

// The one message for a card that cannot be used: "此卡号已经挂失，不能使用!" for a lost
// card, `unknownText` for a card no member has.
void sayCardUnusable(App& app, QWidget* owner, bool lost,
                     const QString& unknownText = QStringLiteral("此卡号不存在!"));

// findCard for a window (`owner`): a failed read shows the error box and gives nothing; a
// lost or unknown card is said as above and its state given back for the window to clear.
std::optional<CardState> lookUpCard(App& app, QWidget* owner, const QString& card, QSqlRecord* member,
                                    const QString& unknownText = QStringLiteral("此卡号不存在!"));

enum class PasswordChange { Changed, Lost, Unknown, WrongOld };

// Whether `oldPassword` is the card's password now (Changed: it is); writes nothing.
PasswordChange checkCardPassword(App& app, const QString& card, const QString& oldPassword);

// Changes the card password when `oldPassword` equals the stored one exactly (letter case
// counts; no stored password matches only an empty one). The card is read again inside the
// caller's transaction and exactly one member must change; nothing is written otherwise.
PasswordChange changeCardPassword(App& app, Transaction& tx, const QString& card, const QString& oldPassword,
                                  const QString& newPassword);

// The stored 需要密码 and 透支 as a card payment and the payment-rules window both read them:
// the password is asked only for "是" (the default); the balance may go below zero for
// anything but "否" (the default).
bool cardPasswordRequired(const Settings& settings);
bool overdraftAllowed(const Settings& settings);

}  // namespace yl
