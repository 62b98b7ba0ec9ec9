#include "HttpClient.h"

#include "Dispatch.h"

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
    bool timedOut = false;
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

void HttpClient::get(const QUrl &url, Completion completion, int timeoutMs)
{
    send(QNetworkRequest(url), nullptr, std::move(completion), timeoutMs);
}

void HttpClient::post(const QUrl &url, const QByteArray &body, const QString &contentType,
                      Completion completion, int timeoutMs)
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    send(request, &body, std::move(completion), timeoutMs);
}

int HttpClient::pendingCount() const
{
    return int(m_pending.size());
}

void HttpClient::send(const QNetworkRequest &request, const QByteArray *body, Completion completion,
                      int timeoutMs)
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
        Dispatch::mainQueue().async([this, alive, request, data, completion, timeoutMs] {
            if (alive.lock())
                send(request, data ? &*data : nullptr, completion, timeoutMs);
        });
        return;
    }

    QNetworkReply *reply = body ? manager()->post(request, *body) : manager()->get(request);
    auto pending = std::make_unique<Pending>();
    pending->reply = reply;
    pending->completion = std::move(completion);
    Pending *entry = pending.get();
    m_pending.push_back(std::move(pending));

    if (timeoutMs > 0) {
        // A time-out of inactivity: any data received or sent starts it again.
        auto *timer = new QTimer(reply);
        entry->timer = timer;
        timer->setSingleShot(true);
        timer->setInterval(timeoutMs);
        QObject::connect(timer, &QTimer::timeout, reply, [entry, reply] {
            entry->timedOut = true;
            reply->abort();
        });
        auto restart = [timer](qint64, qint64) { timer->start(); };
        QObject::connect(reply, &QNetworkReply::downloadProgress, timer, restart);
        QObject::connect(reply, &QNetworkReply::uploadProgress, timer, restart);
        timer->start();
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finish(reply); });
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

    HttpResponse response;
    response.url = reply->request().url();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (pending->timedOut) {
        response.error = QStringLiteral("The request timed out.");
    } else if (status.isValid()) {
        response.received = true;
        response.statusCode = status.toInt();
        response.body = reply->readAll();
    } else if (reply->error() != QNetworkReply::NoError) {
        response.error = reply->errorString();
        response.hostNotFound = reply->error() == QNetworkReply::HostNotFoundError;
    } else {
        // Addresses other than HTTP (a file, data) have no status.
        response.received = true;
        response.body = reply->readAll();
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
