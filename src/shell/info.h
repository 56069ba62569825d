#pragma once
// The SMS gateway's web service: interface infoPortType, of which the program calls
// sendSMS and getbalance. Where the service is and how long a call may take are settings
// of the workstation (myini.ini):
//   短信网关地址      the service location, e.g. "https://gateway.example.com/mms/services/info";
//                     a host alone ("https://gateway.example.com") means that host's
//                     "/mms/services/info"; empty (the default) means no gateway: every call
//                     fails as if unreachable
//   短信网关命名空间  the namespace URI of the service's elements (default empty: none)
//   短信网关超时      seconds one call may take, decimal (default "10")
#include <QString>
#include <utility>

#include "core/settingkeys.h"
#include "platform/soapclient.h"

namespace yl {

class App;
class Settings;

inline const char* const kGatewayAddressKey = keys::GatewayAddress.name;
inline const char* const kGatewayNamespaceKey = keys::GatewayNamespace.name;
inline const char* const kGatewayTimeoutKey = keys::GatewayTimeout.name;
inline constexpr int kGatewayDefaultTimeoutMs = 10000;

class infoPortType {
 public:
  explicit infoPortType(SoapClient client) : client_(std::move(client)) {}

  // Every failure throws SoapError.
  QString sendSMS(const QString& in0, const QString& in1, const QString& in2, const QString& in3,
                  const QString& in4, const QString& in5, const QString& in6, const QString& in7,
                  const QString& in8, const QString& in9) const;
  QString getbalance(const QString& in0, const QString& in1) const;

  const SoapClient& client() const { return client_; }

 private:
  SoapClient client_;
};

// The gateway as the settings file describes it now.
infoPortType GetinfoPortType(const Settings& settings);
infoPortType GetinfoPortType(const App& app);

}  // namespace yl
