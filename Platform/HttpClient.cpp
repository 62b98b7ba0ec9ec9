#include "HttpClient.h"

#include "Dispatch.h"
#include "Log.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

struct HttpClient::Pending {
    QPointer<QNetworkReply> reply;
    QPointer<QTimer> timer;
    Completion completion;
    qint64 maxBodyBytes = 0;
    // Read as it arrives, so the reply never holds more than one chunk beyond the cap.
    QByteArray body;
    bool timedOut = false;
    bool tooLarge = false;
};

namespace {

std::shared_ptr<HttpClient> &replacement()
{
    static std::shared_ptr<HttpClient> client;
    return client;
}

std::unique_ptr<HttpClient> &defaultClient()
{
    static std::unique_ptr<HttpClient> client;
    return client;
}

// The default client's network objects must go before the application does.
void dropDefaultClient()
{
    defaultClient().reset();
}

HttpResponse failure(const QUrl &url, const QString &error)
{
    HttpResponse response;
    response.url = url;
    response.error = error;
    return response;
}

} // namespace

HttpClient::HttpClient()
    : m_alive(std::make_shared<bool>(true))
{}

HttpClient::HttpClient(QNetworkAccessManager *manager)
    : m_manager(manager)
    , m_alive(std::make_shared<bool>(true))
{}

HttpClient::~HttpClient()
{
    m_alive.reset();
    // Abandoned requests complete nothing: their owners may be going away too.
    for (const std::unique_ptr<Pending> &pending : m_pending) {
        if (QNetworkReply *reply = pending->reply) {
            QObject::disconnect(reply, nullptr, nullptr, nullptr);
            reply->abort();
            delete reply;
        }
    }
    m_pending.clear();
}

QNetworkAccessManager *HttpClient::manager()
{
    if (!m_manager) {
        m_ownManager = std::make_unique<QNetworkAccessManager>();
        m_manager = m_ownManager.get();
    }
    return m_manager;
}

void HttpClient::get(const QUrl &url, Completion completion, const Limits &limits)
{
    send(QNetworkRequest(url), nullptr, std::move(completion), limits);
}

void HttpClient::post(const QUrl &url, const QByteArray &body, const QString &contentType,
                      Completion completion, const Limits &limits)
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    send(request, &body, std::move(completion), limits);
}

int HttpClient::pendingCount() const
{
    return int(m_pending.size());
}

void HttpClient::send(const QNetworkRequest &request, const QByteArray *body, Completion completion,
                      const Limits &limits)
{
    if (!QCoreApplication::instance()) {
        if (completion)
            completion(failure(request.url(), QStringLiteral("No event loop to run the request on.")));
        return;
    }
    if (!Dispatch::isMainThread()) {
        // The access manager and the completions belong to the main thread.
        const std::weak_ptr<bool> alive = m_alive;
        const std::optional<QByteArray> data = body ? std::optional<QByteArray>(*body) : std::nullopt;
        Dispatch::mainQueue().async([this, alive, request, data, completion, limits] {
            if (alive.lock())
                send(request, data ? &*data : nullptr, completion, limits);
        });
        return;
    }

    QNetworkReply *reply = body ? manager()->post(request, *body) : manager()->get(request);
    auto pending = std::make_unique<Pending>();
    pending->reply = reply;
    pending->completion = std::move(completion);
    pending->maxBodyBytes = std::max<qint64>(limits.maxBodyBytes, 0);
    Pending *entry = pending.get();
    m_pending.push_back(std::move(pending));

    if (limits.deadline.count() > 0) {
        // One deadline for the whole exchange: data arriving does not move it.
        auto *timer = new QTimer(reply);
        entry->timer = timer;
        timer->setSingleShot(true);
        timer->setInterval(limits.deadline);
        QObject::connect(timer, &QTimer::timeout, reply, [entry, reply] {
            entry->timedOut = true;
            reply->abort();
        });
        timer->start();
    }
    // A declared length over the cap fails before any of the body is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [entry] { receive(*entry); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [entry] { receive(*entry); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finish(reply); });
}

bool HttpClient::take(Pending &pending)
{
    QNetworkReply *reply = pending.reply;
    if (!reply || pending.tooLarge || pending.timedOut)
        return false;
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 available = reply->bytesAvailable();
    bool over = declared.isValid() && declared.toLongLong() > pending.maxBodyBytes;
    if (!over && available > 0) {
        const qint64 room = pending.maxBodyBytes - pending.body.size();
        pending.body += reply->read(std::min(available, room));
        over = available > room;
    }
    if (!over)
        return false;
    pending.tooLarge = true;
    pending.body.clear();
    Log::write(QStringLiteral("Vantory: the answer from %1 is larger than %2 bytes; the request was given up")
                   .arg(reply->request().url().toString())
                   .arg(pending.maxBodyBytes));
    return true;
}

void HttpClient::receive(Pending &pending)
{
    // Ends in finish(), which drops `pending`: nothing of it is touched after this.
    if (take(pending))
        pending.reply->abort();
}

void HttpClient::finish(QNetworkReply *reply)
{
    const auto it = std::find_if(m_pending.begin(), m_pending.end(),
                                 [reply](const std::unique_ptr<Pending> &p) { return p->reply == reply; });
    if (it == m_pending.end())
        return;
    const std::unique_ptr<Pending> pending = std::move(*it);
    m_pending.erase(it);
    if (pending->timer)
        pending->timer->stop();
    // What is left unread counts against the cap like the rest.
    take(*pending);

    HttpResponse response;
    response.url = reply->request().url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The connection failing after the status line (the answer broken off before its declared
    // end) leaves a part of the body: that is no answer. Errors from 100 on are the proxy's,
    // the content's and the protocol's, which an answer with a status still is.
    const bool transportFailed = reply->error() != QNetworkReply::NoError &&
                                 reply->error() < QNetworkReply::ProxyConnectionRefusedError;
    if (pending->tooLarge) {
        response.tooLarge = true;
        response.error = QStringLiteral("The answer is larger than %1 bytes.").arg(pending->maxBodyBytes);
    } else if (pending->timedOut) {
        response.timedOut = true;
        response.error = QStringLiteral("The request timed out.");
    } else if (status.isValid() && !transportFailed) {
        response.received = true;
        response.statusCode = status.toInt();
        response.body = pending->body;
    } else if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
        response.hostNotFound = reply->error() == QNetworkReply::HostNotFoundError;
    } else {
        // Addresses other than HTTP (a file, data) have no status.
        response.received = true;
        response.body = pending->body;
    }
    reply->deleteLater();
    // Last: the completion may end this client.
    if (pending->completion)
        pending->completion(response);
}

HttpClient &HttpClient::shared()
{
    if (replacement())
        return *replacement();
    if (!defaultClient()) {
        defaultClient() = std::make_unique<HttpClient>();
        if (QCoreApplication::instance())
            qAddPostRoutine(dropDefaultClient);
    }
    return *defaultClient();
}

void HttpClient::setShared(std::shared_ptr<HttpClient> client)
{
    replacement() = std::move(client);
}
