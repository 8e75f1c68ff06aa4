/*
 * Accepts connections on a local port and answers each request with the canned response. Bytes
 * gather in a property of the socket until the header is complete; the request is then recorded
 * and the reply sent from a timer. All of it runs on signals, so the test's thread must keep its
 * event loop turning.
 */
#include "support/CannedHttp.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace vesmor::test {

CannedHttp::CannedHttp()
{
    // No port is given, so the system picks a free one, which address() reads back.
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

QString CannedHttp::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void CannedHttp::serve(QTcpSocket* socket)
{
    // A request may arrive in pieces, so the earlier bytes are kept with the socket. An empty line
    // ends the header.
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);

    Request request;
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("user-agent:"))
            request.userAgent = line.mid(int(qstrlen("user-agent:"))).trimmed();
    }
    requests_ << request;

    // Copied now, so a later answer() doesn't change a reply already waiting.
    const Response response = response_;
    // The client may hang up during the delay, which deletes the socket.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(response.delayMs, this, [guarded, response] {
        if (!guarded)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.status) + " Canned\r\n";
        reply += "Content-Type: " + response.contentType + "\r\n";
        reply += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += response.body;
        guarded->write(reply);
        // Closes only after the pending bytes are written.
        guarded->disconnectFromHost();
    });
}

} // namespace vesmor::test
