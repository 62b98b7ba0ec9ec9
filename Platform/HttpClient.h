#pragma once
// Asynchronous HTTP GET and POST over QNetworkAccessManager. Requests are sent from the main
// thread and their completion runs there; a request that receives nothing for its time-out
// is abandoned with an error. Tests replace the shared client or pass their own.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

struct HttpResponse {
    QUrl url;
    // True when the server answered, whatever its status; false for a failed request.
    bool received = false;
    int statusCode = 0;
    QByteArray body;
    // Why the request failed; empty when an answer was received.
    QString error;
    // The request failed because the server's host name was not found.
    bool hostNotFound = false;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse &response)>;
    // The platform's default: a request is given up after a minute without any data.
    static constexpr int DefaultTimeoutMs = 60000;

    // A client with a network access manager of its own, or one that uses `manager` (kept by
    // the caller and living on the main thread).
    HttpClient();
    explicit HttpClient(QNetworkAccessManager *manager);
    virtual ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    virtual void get(const QUrl &url, Completion completion, int timeoutMs = DefaultTimeoutMs);
    virtual void post(const QUrl &url, const QByteArray &body, const QString &contentType,
                      Completion completion, int timeoutMs = DefaultTimeoutMs);

    // Requests sent and not yet completed.
    int pendingCount() const;

    static HttpClient &shared();
    // Replaces the shared client; none restores the default one.
    static void setShared(std::shared_ptr<HttpClient> client);

private:
    struct Pending;
    void send(const QNetworkRequest &request, const QByteArray *body, Completion completion, int timeoutMs);
    void finish(QNetworkReply *reply);
    QNetworkAccessManager *manager();

    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    QNetworkAccessManager *m_manager = nullptr;
    std::shared_ptr<bool> m_alive;
    std::vector<std::unique_ptr<Pending>> m_pending;
};
