#pragma once
// An SMS gateway on 127.0.0.1 inside the test program: records every request and answers
// as the test told it (a result, an HTTP error, a body that is not XML, or nothing at all).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <vector>

namespace yl::test {

struct GatewayRequest {
  QByteArray method;
  QByteArray path;
  QMap<QByteArray, QByteArray> headers;  // names in lower case
  QByteArray body;
  // The operation element of the SOAP body, its namespace, and its parts in order.
  QString operation;
  QString operationNs;
  QStringList partNames;
  QStringList partNamespaces;
  QStringList parts;
};

class FakeGateway : public QObject {
 public:
  static inline const QString kNamespace = QStringLiteral("http://gateway.test/sms");

  FakeGateway();
  QString address() const;

  // How the following requests are answered.
  void answerOut(const QString& out);                     // 200, a response whose "out" is `out`
  void answerStatus(int status, const QByteArray& body);  // that status, that body
  void answerRaw(const QByteArray& body);                 // 200 with any body
  void answerNothing();                                   // reads the request, never answers

  std::vector<GatewayRequest> requests;

 private:
  void serve(QTcpSocket* socket);

  QTcpServer server_;
  int status_ = 200;
  QByteArray body_;
  bool silent_ = false;
};

}  // namespace yl::test
