#pragma once
// A small SOAP 1.1 caller (document style, UTF-8) for web services whose operations take
// text parameters named in0, in1, … and answer one text named "out". The call waits on
// the user-interface thread, as the counter does while a message goes out, but never
// longer than the time-out; keyboard and mouse input wait meanwhile.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <stdexcept>

namespace yl {

// Every way a call can fail: not configured, unreachable, time-out, HTTP error, SOAP fault,
// an answer that is not the expected XML.
class SoapError : public std::runtime_error {
 public:
  explicit SoapError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// The service answered with a SOAP fault.
class SoapFault : public SoapError {
 public:
  using SoapError::SoapError;
};

class SoapClient {
 public:
  // `address`: the service location (http or https); `namespaceUri`: the namespace of the
  // operation elements (empty: none); `timeoutMs`: how long one call may take in all.
  SoapClient(QUrl address, QString namespaceUri, int timeoutMs);

  // Calls `operation` with `params` as in0, in1, …; returns the text of its "out" part.
  QString call(const QString& operation, const QStringList& params) const;

  // The request envelope of a call.
  QByteArray envelope(const QString& operation, const QStringList& params) const;
  // The "out" text of a response envelope; throws SoapError on a fault or malformed XML.
  static QString parseResponse(const QByteArray& body);

  const QUrl& address() const { return address_; }
  const QString& namespaceUri() const { return ns_; }
  int timeoutMs() const { return timeoutMs_; }

 private:
  QUrl address_;
  QString ns_;
  int timeoutMs_;
};

}  // namespace yl
