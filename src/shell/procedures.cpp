/*
 * Holds the small procedures the windows share. ConfirmThreeTimes builds its three texts from the
 * question and a prefix pair and hands them to ConfirmTexts. ConfirmThreeTimesTitled asks the same
 * three texts, each under its own title. Both stop at the first Cancel. RequireAdministrator tests
 * the current operator code, and IsCardLost runs lostCardQuery.
 */
#include "shell/procedures.h"

#include "core/sql.h"
#include "platform/app.h"

namespace yl {

const ConfirmPrefixes kCheckPrefixes{QStringLiteral("再次核对："),
                                     QStringLiteral("为了防止错误操作，第三次进行核对：")};
const ConfirmPrefixes kCheckShortPrefixes{QStringLiteral("再次核对："), QStringLiteral("第三次核对：")};
const ConfirmPrefixes kPreventPrefixes{QStringLiteral("为了防止错误操作，第二次进行核对："),
                                       QStringLiteral("为了防止错误操作，第三次进行核对：")};
const ConfirmPrefixes kAskPrefixes{QStringLiteral("再次询问："), QStringLiteral("第三次询问：")};
const ConfirmPrefixes kDeleteMemberPrefixes{QStringLiteral("再次核对:"),
                                            QStringLiteral("为了防止错误删除，第三次核对:")};

bool RequireAdministrator(App& app, QWidget* owner, const QString& text, const QString& title) {
  // Only the exact code 0001 passes; any other code, an empty one included, shows the text and
  // refuses.
  if (app.currentOperator() == QLatin1String("0001")) return true;
  app.dialogs().message(owner, text, title, Icon::Error);
  return false;
}

void ShowInfoAutoClose(App& app, QWidget* owner, const QString& text) {
  app.dialogs().messageAutoClose(owner, text);
}

bool ConfirmTexts(App& app, QWidget* owner, const QStringList& texts, const QString& title) {
  for (const QString& t : texts)
    if (!app.dialogs().okCancel(owner, t, title, Icon::Question)) return false;
  return true;
}

bool ConfirmThreeTimes(App& app, QWidget* owner, const QString& question, const QString& title,
                       const ConfirmPrefixes& prefixes, const QString& repeated) {
  // An empty repeated falls back to the question, so with kAskPrefixes the third box reads 第三次询问：
  // followed by the question itself.
  const QString again = repeated.isEmpty() ? question : repeated;
  return ConfirmTexts(app, owner, {question, prefixes.second + again, prefixes.third + again}, title);
}

bool ConfirmThreeTimesTitled(App& app, QWidget* owner, const QString& question, const QStringList& titles,
                             const ConfirmPrefixes& prefixes) {
  const QStringList texts = {question, prefixes.second + question, prefixes.third + question};
  // titles.value(i) gives an empty title when fewer than three titles are passed, instead of
  // reading past the list.
  for (int i = 0; i < 3; ++i)
    if (!app.dialogs().okCancel(owner, texts[i], titles.value(i), Icon::Question)) return false;
  return true;
}

bool IsCardLost(App& app, const QString& card) {
  // True as soon as the bound lookup returns any row for the card.
  return exists(app.db(), lostCardQuery(card));
}

}  // namespace yl
