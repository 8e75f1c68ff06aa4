#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace vesmor::test {

// A web server on 127.0.0.1 that answers every request with one canned response, and keeps the
// requests it received, so that code that talks HTTP is tested without reaching the internet.
class CannedHttp : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0; // waits this long before answering
    };

    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray userAgent;
    };

    CannedHttp();

    // "http://127.0.0.1:PORT"
    QString address() const;
    void answer(const Response& response) { response_ = response; }
    const QList<Request>& requests() const { return requests_; }

private:
    void serve(class QTcpSocket* socket);

    QTcpServer server_;
    Response response_;
    QList<Request> requests_;
};

} // namespace vesmor::test
