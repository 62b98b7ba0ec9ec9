#pragma once
// Fixtures of the services tests: an HTTP server on 127.0.0.1 with scripted answers, a
// plug-in bundle whose feed address points at it, and a workspace that records addresses.

#include "Platform/Workspace.h"
#include "RecordingWorkspace.h"

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

// Answers every request with the next scripted answer (the last one repeats); records the
// requests. An answer with `silent` set never replies; one with `dripMs` sends its head at
// once and then one byte of its body every `dripMs`; one without `declareLength` sends no
// Content-Length and ends by closing the connection; one with `sendOnly` declares its whole
// body but sends only that many bytes of it before closing.
class FeedServer final {
public:
    struct Answer {
        QByteArray body;
        int status = 200;
        bool silent = false;
        int dripMs = 0;
        bool declareLength = true;
        qsizetype sendOnly = -1;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray headers;
        QByteArray body;
    };

    FeedServer();
    ~FeedServer();
    // The script starts again from its first answer.
    void setAnswers(QList<Answer> answers)
    {
        m_answers = std::move(answers);
        m_next = 0;
    }
    // Requests for the news page ("format=HTML") get this page and leave the script alone.
    void setNewsPage(const QByteArray &html) { m_newsPage = html; }
    QUrl url(const QString &path = QStringLiteral("/feed")) const;
    const QList<Request> &requests() const { return m_requests; }
    quint16 port() const { return m_server.serverPort(); }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Answer> m_answers;
    QByteArray m_newsPage;
    QList<Request> m_requests;
    int m_next = 0;
};

// The real bundle's resources with the information list's "ZNTFeedURL" replaced; installed as
// the plug-in bundle while the fixture lives.
class FeedBundle final {
public:
    explicit FeedBundle(const QString &feedURL);
    ~FeedBundle();

private:
    QTemporaryDir m_dir;
};

// Counts the in-process notifications of one name from any sender.
class NotificationCounter final {
public:
    explicit NotificationCounter(const QString &name);
    ~NotificationCounter();
    int count = 0;
    const void *lastSender = nullptr;
};
