#pragma once
// Asynchronous HTTP GET and POST over QNetworkAccessManager. Requests are sent from the main
// thread and their completion runs there. Every request has a deadline for the whole exchange
// and a cap on the answer's body; a request that passes either is abandoned with an error.
// Tests replace the shared client or pass their own.

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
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
    // The request failed because it passed its deadline, or its answer passed the body cap.
    bool timedOut = false;
    bool tooLarge = false;
};

struct HttpRequestLimits {
    // From sending to the answer's last byte; a server that trickles its answer does not move
    // it. Zero or less: no deadline.
    std::chrono::milliseconds deadline = std::chrono::seconds(60);
    // The most bytes of an answer's body that are kept; a longer answer fails the request.
    qint64 maxBodyBytes = 8 * 1024 * 1024;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse &response)>;
    using Limits = HttpRequestLimits;

    // A client with a network access manager of its own, or one that uses `manager` (kept by
    // the caller and living on the main thread).
    HttpClient();
    explicit HttpClient(QNetworkAccessManager *manager);
    virtual ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    virtual void get(const QUrl &url, Completion completion, const Limits &limits = {});
    virtual void post(const QUrl &url, const QByteArray &body, const QString &contentType,
                      Completion completion, const Limits &limits = {});

    // Requests sent and not yet completed.
    int pendingCount() const;

    static HttpClient &shared();
    // Replaces the shared client; none restores the default one.
    static void setShared(std::shared_ptr<HttpClient> client);

private:
    struct Pending;
    void send(const QNetworkRequest &request, const QByteArray *body, Completion completion,
              const Limits &limits);
    // Keeps what arrived; answers true (once, with a log line) when the answer passes its cap.
    static bool take(Pending &pending);
    // take(), abandoning the request when the answer passed its cap.
    static void receive(Pending &pending);
    void finish(QNetworkReply *reply);
    QNetworkAccessManager *manager();

    std::unique_ptr<QNetworkAccessManager> m_ownManager;
    QNetworkAccessManager *m_manager = nullptr;
    std::shared_ptr<bool> m_alive;
    std::vector<std::unique_ptr<Pending>> m_pending;
};
