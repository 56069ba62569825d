/*
 * Runs a loopback HTTP server that gathers each socket's bytes until the header block and
 * Content-Length bytes of body have arrived. It then parses the request into a GatewayRequest and
 * appends it to requests. The reply is whatever the last answer call set: status_ and body_ give
 * one fixed response closed after sending, while silent_ records the request and writes nothing.
 * The answer fields are read when a request completes, so a test sets the answer before triggering
 * the request it is for.
 */
#include "fakegateway.h"

#include <QTcpSocket>
#include <QXmlStreamReader>

namespace yl::test {

namespace {

// Splits the head on LF only, so each line may still end in CR, which trimmed() removes. Method
// and path are the first two space-separated words of the request line. Every later line with a
// colon after its first character becomes a header under its lower-case name, and a repeated name
// keeps the last value.
GatewayRequest parse(const QByteArray& head, const QByteArray& body) {
  GatewayRequest r;
  const QList<QByteArray> lines = head.split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  r.method = first.value(0);
  r.path = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon > 0) r.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
  }
  r.body = body;
  // Walks the body as XML counting element depth: the first element at depth 3 becomes the
  // operation, and each direct child of it is one part. An empty or non-XML body leaves the
  // operation fields empty.
  QXmlStreamReader x(body);
  int depth = 0;
  int operationDepth = -1;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      ++depth;
      if (operationDepth < 0 && depth == 3) {  // Envelope > Body > operation
        r.operation = x.name().toString();
        r.operationNs = x.namespaceUri().toString();
        operationDepth = depth;
      } else if (operationDepth > 0 && depth == operationDepth + 1) {
        r.partNames << x.name().toString();
        r.partNamespaces << x.namespaceUri().toString();
        // readElementText consumes the part's end tag, so that end element is never seen below;
        // depth is lowered here instead.
        r.parts << x.readElementText();
        --depth;
      }
    } else if (x.isEndElement()) {
      --depth;
    }
  }
  return r;
}

}  // namespace

FakeGateway::FakeGateway() {
  // Port 0 lets the system pick a free port, which address() reads back through serverPort().
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      // Parenting each socket to the gateway keeps it alive as long as the gateway.
      s->setParent(this);
      connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
    }
  });
  // Until a test chooses otherwise, each request gets a 200 answer whose out is "0".
  answerOut(QStringLiteral("0"));
}

QString FakeGateway::address() const {
  return QStringLiteral("http://127.0.0.1:%1/mms/services/info").arg(server_.serverPort());
}

void FakeGateway::answerOut(const QString& out) {
  // Escaping keeps characters such as < and & in out from breaking the XML of the answer.
  QString escaped = out.toHtmlEscaped();
  answerStatus(200, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                   "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                   "<soap:Body><ns1:answerResponse xmlns:ns1=\"%1\"><ns1:out>%2</ns1:out>"
                                   "</ns1:answerResponse></soap:Body></soap:Envelope>")
                        .arg(kNamespace, escaped)
                        .toUtf8());
}

void FakeGateway::answerStatus(int status, const QByteArray& body) {
  status_ = status;
  body_ = body;
  silent_ = false;
}

void FakeGateway::answerRaw(const QByteArray& body) {
  answerStatus(200, body);
}

void FakeGateway::answerNothing() {
  silent_ = true;
}

void FakeGateway::serve(QTcpSocket* s) {
  // Bytes from earlier readyRead calls wait in the socket's buf property, so a request split
  // across reads is joined before parsing.
  QByteArray buf = s->property("buf").toByteArray() + s->readAll();
  const qsizetype end = buf.indexOf("\r\n\r\n");
  if (end < 0) {
    s->setProperty("buf", buf);
    return;
  }
  const QByteArray head = buf.left(end);
  GatewayRequest probe = parse(head, {});
  // The head is parsed once without a body just to read Content-Length; a missing or non-numeric
  // value gives 0. Example: a 120-byte buffer whose blank line starts at offset 60 holds 56 body
  // bytes, so a length of 80 waits for more.
  const qsizetype length = probe.headers.value("content-length").toLongLong();
  if (buf.size() - end - 4 < length) {
    s->setProperty("buf", buf);
    return;
  }
  // Clearing the buffer first lets a later request on the same socket start fresh; any bytes past
  // length are dropped.
  s->setProperty("buf", QByteArray());
  requests.push_back(parse(head, buf.mid(end + 4, length)));
  // A silent gateway keeps the request but never writes or closes the connection.
  if (silent_) return;
  // Any status other than 200 gets the reason phrase Error.
  QByteArray reply =
      "HTTP/1.1 " + QByteArray::number(status_) + (status_ == 200 ? " OK" : " Error") +
      "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + QByteArray::number(body_.size()) +
      "\r\nConnection: close\r\n\r\n" + body_;
  s->write(reply);
  s->disconnectFromHost();
}

}  // namespace yl::test
