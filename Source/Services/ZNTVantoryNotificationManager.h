#pragma once
// The news feed client of a plug-in object: polls the maker's feed when it is made and every
// ten minutes after, turns new items into user notifications, counts them as unread and posts
// the in-process notifications the editors' news tab observes. It also shows the one-time
// checklist notice after a page's first publish. Main thread only.
// The news tab reaches it as the plug-in's ZNTVantoryFeedClient: it reads unreadCount, loads
// feedURLWithFormat("HTML") and calls updateLastShownNotificationID.

#include "Source/ZNTVantory.h"

#include "Platform/Observable.h"
#include "Platform/UserNotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class HttpClient;
class UserDefaults;

inline const QString ZNTVantoryUnreadCountChangeNotification =
    QStringLiteral("ZNTVantoryUnreadCountChangeNotification");
inline const QString ZNTVantoryFeedChangeNotification = QStringLiteral("ZNTVantoryFeedChangeNotification");
inline const QString ZNTVantorySelectFeedTabRequestNotification =
    QStringLiteral("ZNTVantorySelectFeedTabRequestNotification");
inline const QString ZNTVantoryChecklistAvailableNotification =
    QStringLiteral("ZNTVantoryChecklistAvailableNotification");

class ZNTVantoryNotificationManager final
    : public ZNTVantoryFeedClient,
      public Observable,
      public UserNotificationCenterDelegate,
      public std::enable_shared_from_this<ZNTVantoryNotificationManager> {
    struct Private {
        explicit Private() = default;
    };

public:
    static constexpr std::chrono::milliseconds PollInterval = std::chrono::seconds(600);
    static constexpr std::chrono::milliseconds RequestDeadline = std::chrono::seconds(60);
    // A feed answer holds a few items; anything larger is refused unread, so a hostile server
    // costs neither memory nor a long parse.
    static constexpr qint64 MaxAnswerBytes = 2 * 1024 * 1024;
    // Item ids: whole numbers of at most 15 digits, or texts of 1 to 64 letters, digits, "-",
    // "_", "." and "~" (so they stand in the request's address as they are).
    static constexpr qsizetype MaxTextIDLength = 64;
    static inline const QString LastNotificationDefaultsKey =
        QStringLiteral("ZNTVantoryPro1LastNotification");

    // What the client talks to; a null member takes the process's shared one.
    struct Services {
        HttpClient *http = nullptr;
        UserNotificationCenter *notificationCenter = nullptr;
        UserDefaults *defaults = nullptr;
        std::chrono::milliseconds pollInterval = PollInterval;
        std::chrono::milliseconds requestDeadline = RequestDeadline;
    };

    // init: reads the feed address and the last seen item, polls at once and starts the timer.
    static std::shared_ptr<ZNTVantoryNotificationManager> create();
    static std::shared_ptr<ZNTVantoryNotificationManager> create(const Services &services);
    ZNTVantoryNotificationManager(Private, const Services &services);
    // Stops this client's timer.
    ~ZNTVantoryNotificationManager() override;

    // The centre every notice goes through, after making this client its delegate.
    UserNotificationCenter &userNotificationCenter();
    // "<base>?format=<word>&lastNotificationID=<id>": "JSON" asks from the last delivered
    // item, any other word from the last seen one.
    QUrl feedURLWithFormat(const QString &format) const override;
    void checkFeed();
    // Marks everything delivered as seen (the news tab was shown), in every client of the same
    // notification centre.
    void updateLastShownNotificationID() override;

    void didDeliverNotification(UserNotificationCenter &center,
                                const UserNotification &notification) override;
    bool shouldPresentNotification(UserNotificationCenter &center,
                                   const UserNotification &notification) override;
    void didActivateNotification(UserNotificationCenter &center,
                                 const UserNotification &notification) override;

    // Announces "unreadCount" and posts the unread-count notification when the integer
    // value changes.
    void setUnreadCount(const Value &count);
    Value unreadCount() const override { return m_unreadCount; }

    void postChecklistAvailableNotification(const QString &checklistURL) override;

    QString baseFeedURLString() const { return m_baseFeedURLString; }
    Value lastShownNotificationID() const { return m_lastShownNotificationID; }
    void setLastShownNotificationID(const Value &id) { m_lastShownNotificationID = id; }
    Value lastNotificationID() const { return m_lastNotificationID; }
    void setLastNotificationID(const Value &id) { m_lastNotificationID = id; }

    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

    // The process-wide slot: the timer of the newest client; none once that client is gone.
    static QTimer *newestFeedTimer();

    // The id as a value when it has the form above; none otherwise.
    static std::optional<Value> validItemID(const Value &id);

private:
    struct FeedAnswer;
    // Parses on a global queue (a pure function of the body), then applies on the main queue.
    void feedDidLoad(const QUrl &url, const QByteArray &body);
    static FeedAnswer parseFeedAnswer(const QByteArray &body);
    void applyFeedAnswer(const QUrl &url, const FeedAnswer &answer);
    void scheduleFeedNotice(const QString &title, const QString &text, const QString &identifier,
                            const Value &id);
    HttpClient &http() const;
    UserDefaults &defaults() const;

    Services m_services;
    QString m_baseFeedURLString;
    Value m_lastShownNotificationID;
    Value m_lastNotificationID;
    Value m_unreadCount = 0;
    // When this client last had a feed notice delivered (the process's count); 0 never.
    quint64 m_lastDelivery = 0;
    QPointer<QTimer> m_timer;
};
