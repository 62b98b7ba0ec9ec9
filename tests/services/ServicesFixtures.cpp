/*
 * Supplies the surroundings of the service tests: a local HTTP server with prepared answers, a
 * bundle with a feed address of the test's choice, and a counter of notifications. The server
 * gathers bytes until a request is whole, records it, then picks an answer and sends it in full,
 * cut short, byte by byte or not at all. It works by signals, so events must run for an answer to
 * go out. The bundle path and the observer are global settings, undone by the destructors.
 */
#include "ServicesFixtures.h"

#include "Platform/Bundle.h"
#include "Platform/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

FeedServer::FeedServer()
{
    // No port is given, so the system picks a free one and several servers can run side by side.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // One signal may stand for several waiting connections, hence the loop.
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

FeedServer::~FeedServer() = default;

QUrl FeedServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void FeedServer::serve(QTcpSocket *socket)
{
    socket->setParent(&m_server);
    // A request may arrive in pieces, so its bytes are kept between calls for as long as the
    // connection's handler lives.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer->left(end);
        qsizetype length = 0;
        for (const QByteArray &line : head.split('\n')) {
            // The header name with its colon has 15 characters. Trimming also removes the carriage
            // return left by splitting at the line feed. Without this header the length stays 0
            // and the request ends at the blank line.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer->size() < end + 4 + length)
            return;
        Request request;
        const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
        request.method = words.value(0);
        request.target = words.value(1);
        request.headers = head;
        request.body = buffer->mid(end + 4, length);
        buffer->clear();
        // Recorded before the answer is chosen, so that a silent server still shows what it was
        // asked.
        m_requests << request;

        const bool newsPage = !m_newsPage.isNull() && request.target.contains("format=HTML");
        Answer answer{m_newsPage};
        if (!newsPage) {
            // The last answer repeats once the list is used up: with three answers and m_next at
            // 5, index 2 is taken. Requests for the news page do not advance the count.
            answer =
                m_answers.isEmpty() ? Answer{"{}"} : m_answers.at(qMin(m_next, int(m_answers.size()) - 1));
            ++m_next;
        }
        if (answer.silent)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
        reply +=
            newsPage ? "Content-Type: text/html; charset=utf-8\r\n" : "Content-Type: application/json\r\n";
        reply += "Connection: close\r\n";
        // Gives the size of the whole body even when less is sent, which is how an answer breaks
        // off early. Without the header, closing the connection marks the end.
        if (answer.declareLength)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write(reply + "\r\n");
        if (answer.dripMs <= 0) {
            socket->write(answer.sendOnly < 0 ? answer.body : answer.body.left(answer.sendOnly));
            socket->disconnectFromHost();
            return;
        }
        auto *drip = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        // The body is copied into the handler because the answer is gone by the time the timer
        // fires.
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, sent, body = answer.body] {
            if (socket->state() != QAbstractSocket::ConnectedState || *sent >= body.size()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        drip->start(answer.dripMs);
    });
}

FeedBundle::FeedBundle(const QString &feedURL)
{
    const QDir real(Bundle::defaultBundlePath() + QStringLiteral("/Resources"));
    const QDir resources(m_dir.filePath(QStringLiteral("Resources")));
    QDir().mkpath(resources.path());
    for (const QString &entry : real.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // Info.json is left out of the links, since writing through a link would change the real
        // file.
        if (entry != QLatin1String("Info.json"))
            QFile::link(real.filePath(entry), resources.filePath(entry));
    }
    QFile in(real.filePath(QStringLiteral("Info.json")));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject info = QJsonDocument::fromJson(in.readAll()).object();
    EXPECT_TRUE(info.contains(QStringLiteral("ZNTFeedURL")));
    info.insert(QStringLiteral("ZNTFeedURL"), feedURL);
    QFile out(resources.filePath(QStringLiteral("Info.json")));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(info).toJson());
    // Closed before the path is switched, so that the file is complete when the bundle is read.
    out.close();
    Bundle::setPluginBundlePath(m_dir.path());
}

FeedBundle::~FeedBundle()
{
    Bundle::setPluginBundlePath({});
}

NotificationCounter::NotificationCounter(const QString &name)
{
    NotificationCenter::defaultCenter().addObserver(this, name, [this](const Notification &n) {
        ++count;
        lastSender = n.sender;
    });
}

NotificationCounter::~NotificationCounter()
{
    // The callback holds this object's address, so it must be removed before the object goes.
    NotificationCenter::defaultCenter().removeObserver(this);
}
