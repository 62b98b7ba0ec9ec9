/*
 * Listens on a free loopback port, gathers the bytes of each connection until a whole request is
 * there, stores the request and writes one answer. All of it runs from socket signals, so a test
 * has to keep the event loop turning before a request or an answer shows up. The answer settings
 * are looked up when a request is complete, so a test may change them between requests. A redirect
 * wins over a route, and a route over the default status and body.
 */
#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 for the tests: records each
// request (method, target, headers, body) and answers with a scripted status and body, or
// not at all.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    // Header names in lower case; a header sent twice is kept twice.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // Answers the values in the order they were sent, or an empty list when the header is absent.
    // The name asked for may be in any case, since it is lowered to match the stored keys.
    QList<QByteArray> header(const QByteArray &name) const
    {
        QList<QByteArray> values;
        for (const auto &[key, value] : headers)
            if (key == name.toLower())
                values.append(value);
        return values;
    }
};

class LocalHttpServer final : public QObject {
public:
    LocalHttpServer()
    {
        // Port 0 lets the system pick a free port; address() reads the chosen one back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // drained until it gives null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    QString address(const QString &path = QStringLiteral("/shop/index.php")) const
    {
        // The path goes in last, so a percent sign in it is not taken for a place marker.
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

    // Sets the answer for targets without a route or redirect and ends an earlier stayQuiet().
    // Routes, redirects and the drip stay in force.
    void answerWith(int status, const QByteArray &body)
    {
        m_status = status;
        m_body = body;
        m_silent = false;
    }
    // Answers GET requests for `path` (without query) with this body and status 200.
    void route(const QByteArray &path, const QByteArray &body, const QByteArray &contentType = "text/html")
    {
        m_routes.insert(path, {body, contentType});
    }
    // Answers GET requests for `path` with a redirect to `location`.
    void redirect(const QByteArray &path, const QByteArray &location) { m_redirects.insert(path, location); }
    // Reads requests and never answers (time-outs).
    void stayQuiet() { m_silent = true; }
    // Sends the answer's head at once and then one byte of its body every `ms`.
    void drip(int ms) { m_dripMs = ms; }

    const QList<RecordedRequest> &requests() const { return m_requests; }

private:
    void read(QTcpSocket *socket)
    {
        // A readyRead may bring any piece of a request, so the bytes pile up per socket until the
        // blank line that ends the headers has come.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        RecordedRequest request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        // Stays 0 without a Content-Length header, so such a request is complete at its blank
        // line.
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length")
                length = value.toLongLong();
        }
        // The 4 is the length of the blank-line mark. With 50 bytes of head and a Content-Length
        // of 10, the buffer must hold 64 bytes; until then each readyRead parses the head again
        // from the start.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // buffer refers into this map, so it must not be used from here on.
        m_buffers.remove(socket);
        // Stored before the silent check, so a test can also see a request that gets no answer.
        m_requests.append(request);
        if (m_silent)
            return;
        int status = m_status;
        QByteArray body = m_body;
        QByteArray contentType = "text/html";
        const auto route = m_routes.constFind(request.target.split('?').value(0));
        if (route != m_routes.cend()) {
            status = 200;
            body = route->first;
            contentType = route->second;
        }
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n";
        // A redirect replaces the status line built above, and its body is emptied so that
        // Content-Length comes out as 0.
        const auto redirect = m_redirects.constFind(request.target.split('?').value(0));
        if (redirect != m_redirects.cend()) {
            answer = "HTTP/1.1 302 Found\r\nLocation: " + *redirect + "\r\n";
            body.clear();
        }
        answer += "Content-Type: " + contentType + "; charset=utf-8\r\n";
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        if (m_dripMs > 0) {
            socket->write(answer);
            // The timer belongs to the socket and the lambda holds its own copy of the body, so
            // nothing depends on this function's locals after it returns. A body of 3 bytes takes
            // four ticks: three writes, then the close.
            auto *timer = new QTimer(socket);
            connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent = qsizetype(0)]() mutable {
                if (sent < body.size())
                    socket->write(body.mid(sent++, 1));
                else {
                    timer->stop();
                    socket->disconnectFromHost();
                }
            });
            timer->start(m_dripMs);
            return;
        }
        answer += body;
        socket->write(answer);
        // The socket closes only after its pending bytes are written, so the answer is not cut
        // short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket *, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QMap<QByteArray, QPair<QByteArray, QByteArray>> m_routes;
    QMap<QByteArray, QByteArray> m_redirects;
    int m_status = 200;
    QByteArray m_body = "OK";
    bool m_silent = false;
    int m_dripMs = 0;
};
