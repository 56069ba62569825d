/*
 * Calls one operation of a SOAP 1.1 gateway and waits for its answer. envelope writes the request,
 * with its parameters as in0, in1, and so on. call posts it and waits in a local event loop
 * bounded by a timer. parseResponse takes the text of the first out element in the Body, or throws
 * SoapFault for a Fault. Every failure ends in a SoapError or a SoapFault whose text is meant for
 * the operator.
 */
#include "platform/soapclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

namespace yl {

namespace {

// Body and Fault are recognised only in this namespace.
const QString kEnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// What the operator reads when no answer came back, by the kind of failure; Qt's own text
// (English) only goes to stderr.
QString networkFailureText(QNetworkReply::NetworkError error) {
  // Every proxy error shares one text; any error not listed falls to the general text.
  switch (error) {
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("找不到短信网关，请检查电脑是否连接到了互联网和网关地址是否正确！");
    case QNetworkReply::TimeoutError:
      return QStringLiteral("短信网关没有应答（超时），请稍后再试！");
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("短信网关的安全证书不被信任，没有连接！请检查网关地址和电脑的日期时间！");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
      return QStringLiteral("无法通过代理服务器连接到短信网关，请检查网络设置！");
    default:
      return QStringLiteral("无法连接到短信网关，请检查电脑是否连接到了互联网！");
  }
}

}  // namespace

SoapClient::SoapClient(QUrl address, QString namespaceUri, int timeoutMs)
    : address_(std::move(address)), ns_(std::move(namespaceUri)), timeoutMs_(timeoutMs > 0 ? timeoutMs : 1) {}

QByteArray SoapClient::envelope(const QString& operation, const QStringList& params) const {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeNamespace(kEnvelopeNs, QStringLiteral("soap"));
  w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema"), QStringLiteral("xsd"));
  w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Envelope"));
  w.writeStartElement(kEnvelopeNs, QStringLiteral("Body"));
  // Document style: the operation element and its parts all in the service's namespace.
  if (!ns_.isEmpty()) w.writeDefaultNamespace(ns_);
  // With an empty ns_, the operation and its parts carry no namespace.
  w.writeStartElement(ns_, operation);
  // The parts are named by position: {"a", "b"} is written as in0 = a, in1 = b.
  for (int i = 0; i < params.size(); ++i) w.writeTextElement(ns_, QStringLiteral("in%1").arg(i), params[i]);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

QString SoapClient::parseResponse(const QByteArray& body) {
  QXmlStreamReader r(body);
  bool inBody = false;
  bool inFault = false;
  QString faultString;
  std::optional<QString> out;
  // Only start elements matter; once a flag is set it stays set for the rest of the document.
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) continue;
    const auto name = r.name();
    if (name == QLatin1String("Body") && r.namespaceUri() == kEnvelopeNs) {
      inBody = true;
    } else if (inBody && name == QLatin1String("Fault") && r.namespaceUri() == kEnvelopeNs) {
      inFault = true;
    } else if (inFault && name == QLatin1String("faultstring")) {
      faultString = r.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (inBody && !inFault && name == QLatin1String("out") && !out) {
      out = r.readElementText(QXmlStreamReader::IncludeChildElements);
    }
  }
  // Unreadable XML is reported first, then a Fault, then a Body with no out.
  if (r.hasError()) throw SoapError(QStringLiteral("短信网关的应答无法识别，请稍后再试！"));
  if (inFault) throw SoapFault(QStringLiteral("短信网关报告错误：%1").arg(faultString));
  if (!inBody || !out) throw SoapError(QStringLiteral("短信网关的应答中没有结果，请稍后再试！"));
  return *out;
}

QString SoapClient::call(const QString& operation, const QStringList& params) const {
  const QString scheme = address_.scheme().toLower();
  if (!address_.isValid() || address_.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    throw SoapError(QStringLiteral("没有设置短信网关地址。"));

  QNetworkAccessManager nam;
  QNetworkRequest req(address_);
  req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
  // SOAP 1.1 requires a SOAPAction header; an empty quoted value names no action.
  req.setRawHeader("SOAPAction", "\"\"");
  // A redirected POST would lose its body; the gateway's address is configured exactly.
  req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // Certificates are verified (Qt's default): the account password travels in the body.

  QNetworkReply* reply = nam.post(req, envelope(operation, params));
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  bool timedOut = false;
  // Aborting finishes the reply, which quits the loop; timedOut tells this abort apart from other
  // failures.
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(timeoutMs_);
  // A reply that has already finished will not signal again, so the loop is skipped. While it
  // runs, user input is held back.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  timer.stop();

  // The reply is deleted on every exit, throws included. Because it is declared after nam, it is
  // deleted before the manager.
  const std::unique_ptr<QNetworkReply> done(reply);
  if (timedOut) throw SoapError(networkFailureText(QNetworkReply::TimeoutError));
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError error = reply->error();
  const QString errorText = reply->errorString();
  const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
  if (status == 200 && error == QNetworkReply::NoError) return parseResponse(body);
  // Status 0 means no HTTP answer came at all.
  if (status == 0) {
    std::fprintf(stderr, "短信网关：%s\n", errorText.toUtf8().constData());  // for support
    throw SoapError(networkFailureText(error));
  }
  // SOAP 1.1 reports faults with status 500 and the fault in the body.
  if (status == 500) {
    try {
      // A 500 whose body holds a Fault rethrows it. Any other body, even one with a result, ends
      // in the status error below.
      parseResponse(body);
    } catch (const SoapFault&) {
      throw;
    } catch (const SoapError&) {
      // not a fault: report the status below
    }
  }
  // For example, 404 or 503 gives the operator the status code.
  throw SoapError(QStringLiteral("短信网关应答错误（代码%1），请稍后再试！").arg(status));
}

}  // namespace yl
