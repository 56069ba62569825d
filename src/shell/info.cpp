/*
 * Turns the workstation's gateway settings into a SOAP client. Both operations are forwarded by
 * name with their arguments in order. Each call returns the service's reply text or throws
 * SoapError. GetinfoPortType builds a fresh client on every call, so a changed setting counts from
 * the next call.
 */
#include "shell/info.h"

#include <cmath>

#include "core/numbers.h"
#include "core/settings.h"
#include "platform/app.h"

namespace yl {

QString infoPortType::sendSMS(const QString& in0, const QString& in1, const QString& in2, const QString& in3,
                              const QString& in4, const QString& in5, const QString& in6, const QString& in7,
                              const QString& in8, const QString& in9) const {
  return client_.call(QStringLiteral("sendSMS"), {in0, in1, in2, in3, in4, in5, in6, in7, in8, in9});
}

QString infoPortType::getbalance(const QString& in0, const QString& in1) const {
  return client_.call(QStringLiteral("getbalance"), {in0, in1});
}

infoPortType GetinfoPortType(const Settings& settings) {
  const QString address = settings.read(keys::GatewayAddress).trimmed();
  const QString ns = settings.read(keys::GatewayNamespace).trimmed();
  int timeoutMs = kGatewayDefaultTimeoutMs;
  // Only a number strictly between 0 and 3600 seconds replaces the default, rounded up to whole
  // milliseconds. For example, 2.5 gives 2500, 0.0004 gives 1, and 0, a negative value or text
  // keeps 10000.
  if (const auto secs = parseNumber(settings.read(keys::GatewayTimeout)); secs && *secs > 0 && *secs < 3600)
    timeoutMs = static_cast<int>(std::ceil(*secs * 1000));
  QUrl url(address, QUrl::StrictMode);
  // A gateway given by its host alone serves the interface at its usual place.
  if (url.path().isEmpty() || url.path() == QLatin1String("/"))
    url.setPath(QStringLiteral("/mms/services/info"));
  return infoPortType(SoapClient(url, ns, timeoutMs));
}

infoPortType GetinfoPortType(const App& app) {
  return GetinfoPortType(app.settings());
}

}  // namespace yl
