#pragma once
// Small procedures every window repeats: refusing non-administrators, the notice that closes
// itself, asking three times before an irreversible step, refusing a lost card.
#include <QString>
#include <QStringList>

#include "core/sql.h"

class QWidget;

namespace yl {

class App;

// True for the administrator "0001"; otherwise shows `text` (error icon) and returns false.
bool RequireAdministrator(App& app, QWidget* owner, const QString& text,
                          const QString& title = QStringLiteral("提示"));

// Information box titled "提示" that closes itself after 1.5 s.
void ShowInfoAutoClose(App& app, QWidget* owner, const QString& text);

// The prefix pairs of the second and third question.
struct ConfirmPrefixes {
  QString second;
  QString third;
};
extern const ConfirmPrefixes kCheckPrefixes;  // 再次核对： / 为了防止错误操作，第三次进行核对：
extern const ConfirmPrefixes kCheckShortPrefixes;  // 再次核对： / 第三次核对：
extern const ConfirmPrefixes kPreventPrefixes;  // 为了防止错误操作，第二次进行核对： / …第三次进行核对：
extern const ConfirmPrefixes kAskPrefixes;           // 再次询问： / 第三次询问：
extern const ConfirmPrefixes kDeleteMemberPrefixes;  // 再次核对: / 为了防止错误删除，第三次核对:

// Three OK/Cancel questions with one title; any Cancel stops. The second and third repeat
// `repeated` (the question itself unless given) behind the prefixes.
bool ConfirmThreeTimes(App& app, QWidget* owner, const QString& question, const QString& title,
                       const ConfirmPrefixes& prefixes, const QString& repeated = QString());
// The same with a title per box ("提示", "再次提示", "第三次提示").
bool ConfirmThreeTimesTitled(App& app, QWidget* owner, const QString& question, const QStringList& titles,
                             const ConfirmPrefixes& prefixes);
// Three given texts under one title, for questions whose prefix stands inside the text.
bool ConfirmTexts(App& app, QWidget* owner, const QStringList& texts, const QString& title);

// True when the card number is blocked in 挂失记录 (bound lookup of 旧卡号); the query is the
// lookup, for a check inside a transaction and for the timing tool.
// Inline, as the test shop's seed (core only) refuses a lost card with it.
inline BoundQuery lostCardQuery(const QString& card) {
  return {QStringLiteral("select 旧卡号 from 挂失记录 where 旧卡号 = ?"), {card}};
}
bool IsCardLost(App& app, const QString& card);

}  // namespace yl
