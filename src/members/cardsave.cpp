/*
 * Copies the shop name and receipt footer from the settings into the two given fields, and returns
 * the SMS account that ReadSmsAccount gives.
 */
#include "members/cardsave.h"

#include <QLineEdit>

#include "core/settingkeys.h"
#include "platform/app.h"

namespace yl {

SmsAccount prepareCardSave(App& app, QLineEdit* shopName, QLineEdit* footer) {
  const Settings settings = app.settings();
  shopName->setText(settings.read(keys::ShopName));
  footer->setText(settings.read(keys::ReceiptFooter));
  return ReadSmsAccount(app);
}

}  // namespace yl
