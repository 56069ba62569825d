#pragma once
// What the card-issue and recharge saves read before their checks.
#include "shell/duanxinfrm.h"

class QLineEdit;

namespace yl {

class App;

// The receipt's shop name and footer into the window's hidden fields the slip prints from,
// and the message account the save's notice to the member goes through.
SmsAccount prepareCardSave(App& app, QLineEdit* shopName, QLineEdit* footer);

}  // namespace yl
