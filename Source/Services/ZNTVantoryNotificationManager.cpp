#include "ZNTVantoryNotificationManager.h"

#include "Platform/Bundle.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>
#include <vector>

namespace {

const QString kTypeKey = QStringLiteral("type");
const QString kIDKey = QStringLiteral("ID");
const QString kChecklistURLKey = QStringLiteral("checklistURL");

QPointer<QTimer> &timerSlot()
{
    static QPointer<QTimer> slot;
    return slot;
}

std::vector<QPointer<QTimer>> &liveTimers()
{
    static std::vector<QPointer<QTimer>> timers;
    return timers;
}

// Clients held by documents may outlive the application; their timers must not.
void dropLiveTimers()
{
    for (const QPointer<QTimer> &timer : liveTimers())
        delete timer.data();
    liveTimers().clear();
}

// A feed item's id as the server sent it: a whole number, another number or a text.
std::optional<Value> itemID(const QJsonValue &id)
{
    if (id.isString())
        return Value(id.toString());
    if (!id.isDouble())
        return std::nullopt;
    const double number = id.toDouble();
    if (std::trunc(number) == number && std::abs(number) < 9.0e15)
        return Value(qint64(number));
    return Value(number);
}

struct FeedItem {
    Value id;
    QString title;
    QString informativeText;
};

} // namespace

std::shared_ptr<ZNTVantoryNotificationManager> ZNTVantoryNotificationManager::create()
{
    return create(Services{});
}

std::shared_ptr<ZNTVantoryNotificationManager> ZNTVantoryNotificationManager::create(const Services &services)
{
    auto manager = std::make_shared<ZNTVantoryNotificationManager>(Private{}, services);
    manager->checkFeed();

    auto *timer = new QTimer;
    timer->setInterval(services.pollInterval);
    QObject::connect(timer, &QTimer::timeout, timer, [client = manager.get()] { client->checkFeed(); });
    timer->start();
    manager->m_timer = timer;
    std::erase_if(liveTimers(), [](const QPointer<QTimer> &t) { return t.isNull(); });
    if (liveTimers().empty() && QCoreApplication::instance())
        qAddPostRoutine(dropLiveTimers);
    liveTimers().push_back(timer);
    timerSlot() = timer;
    return manager;
}

ZNTVantoryNotificationManager::ZNTVantoryNotificationManager(Private, const Services &services)
    : m_services(services)
{
    if (!m_services.notificationCenter)
        m_services.notificationCenter = &UserNotificationCenter::defaultUserNotificationCenter();
    m_baseFeedURLString =
        ZNTVantory::bundle().objectForInfoDictionaryKey(QStringLiteral("ZNTFeedURL")).toString();

    defaults().synchronize();
    const Value stored = defaults().value(LastNotificationDefaultsKey);
    m_lastShownNotificationID = stored.isNull() ? Value(0) : stored;
    m_lastNotificationID = m_lastShownNotificationID;
}

ZNTVantoryNotificationManager::~ZNTVantoryNotificationManager()
{
    // Only this client's polling ends; a newer client's timer keeps running.
    delete m_timer.data();
}

HttpClient &ZNTVantoryNotificationManager::http() const
{
    return m_services.http ? *m_services.http : HttpClient::shared();
}

UserDefaults &ZNTVantoryNotificationManager::defaults() const
{
    return m_services.defaults ? *m_services.defaults : UserDefaults::standard();
}

QTimer *ZNTVantoryNotificationManager::newestFeedTimer()
{
    return timerSlot().data();
}

UserNotificationCenter &ZNTVantoryNotificationManager::userNotificationCenter()
{
    m_services.notificationCenter->setDelegate(weak_from_this());
    return *m_services.notificationCenter;
}

QUrl ZNTVantoryNotificationManager::feedURLWithFormat(const QString &format) const
{
    const Value id = format == QLatin1String("JSON") ? m_lastNotificationID : m_lastShownNotificationID;
    // The id comes from the feed: encoded, it cannot add parameters of its own to the query.
    const QString address =
        QStringLiteral("%1?format=%2&lastNotificationID=%3")
            .arg(m_baseFeedURLString, QString::fromLatin1(QUrl::toPercentEncoding(format)),
                 QString::fromLatin1(QUrl::toPercentEncoding(id.toString())));
    return QUrl(address);
}

void ZNTVantoryNotificationManager::checkFeed()
{
    const QUrl url = feedURLWithFormat(QStringLiteral("JSON"));
    const std::weak_ptr<ZNTVantoryNotificationManager> weak = weak_from_this();
    http().get(url, [weak, url](const HttpResponse &response) {
        const std::shared_ptr<ZNTVantoryNotificationManager> self = weak.lock();
        if (!self)
            return;
        if (!response.received) {
            Log::write(QStringLiteral("Vantory: error trying to access feed URL %1: %2")
                           .arg(url.toString(), response.error));
            return;
        }
        self->feedDidLoad(url, response.body);
    });
}

void ZNTVantoryNotificationManager::feedDidLoad(const QUrl &url, const QByteArray &body)
{
    auto parseError = [&url](const QString &error) {
        Log::write(
            QStringLiteral("Vantory: error trying to parse feed URL %1: %2").arg(url.toString(), error));
    };
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return parseError(error.errorString());
    if (!document.isObject())
        return parseError(QStringLiteral("the answer is not a JSON object"));
    const QJsonObject response = document.object();
    const QJsonValue notifications = response.value(QStringLiteral("notifications"));
    if (notifications.isUndefined() || notifications.isNull())
        return;
    if (!notifications.isArray())
        return parseError(QStringLiteral("\"notifications\" is not a list"));

    // An item without an id could never be marked as seen; it is left out.
    std::vector<FeedItem> items;
    for (const QJsonValue &entry : notifications.toArray()) {
        const QJsonObject item = entry.toObject();
        const std::optional<Value> id = itemID(item.value(kIDKey));
        if (!id)
            continue;
        items.push_back({*id, item.value(QStringLiteral("title")).toString(),
                         item.value(QStringLiteral("informativeText")).toString()});
    }
    const qsizetype count = qsizetype(items.size());
    if (count == 0)
        return;
    setUnreadCount(Value(qint64(count)));
    if (count <= 2) {
        for (const FeedItem &item : items) {
            scheduleFeedNotice(item.title, item.informativeText,
                               LastNotificationDefaultsKey + item.id.toString(), item.id);
        }
        return;
    }
    const Value lastID = items.back().id;
    scheduleFeedNotice(response.value(QStringLiteral("genericTitle")).toString(),
                       response.value(QStringLiteral("genericInformativeText")).toString(),
                       LastNotificationDefaultsKey + QLatin1Char('_') + lastID.toString(), lastID);
}

void ZNTVantoryNotificationManager::scheduleFeedNotice(const QString &title, const QString &text,
                                                       const QString &identifier, const Value &id)
{
    UserNotification notice;
    notice.title = title;
    notice.informativeText = text;
    notice.identifier = identifier;
    notice.userInfo = Dictionary::create({{kTypeKey, ZNTVantoryFeedChangeNotification}, {kIDKey, id}});
    notice.soundName = UserNotification::DefaultSoundName;
    userNotificationCenter().scheduleNotification(notice);
}

void ZNTVantoryNotificationManager::updateLastShownNotificationID()
{
    setUnreadCount(Value(0));
    m_lastShownNotificationID = m_lastNotificationID;
    defaults().setValue(m_lastShownNotificationID, LastNotificationDefaultsKey);
    defaults().synchronize();
}

void ZNTVantoryNotificationManager::didDeliverNotification(UserNotificationCenter &center,
                                                           const UserNotification &notification)
{
    Q_UNUSED(center);
    if (!notification.userInfo || notification.userInfo->string(kTypeKey) != ZNTVantoryFeedChangeNotification)
        return;
    NotificationCenter::defaultCenter().postNotification(ZNTVantoryFeedChangeNotification, this);
    setLastNotificationID(notification.userInfo->value(kIDKey));
}

bool ZNTVantoryNotificationManager::shouldPresentNotification(UserNotificationCenter &center,
                                                              const UserNotification &notification)
{
    Q_UNUSED(center);
    Q_UNUSED(notification);
    return false;
}

void ZNTVantoryNotificationManager::didActivateNotification(UserNotificationCenter &center,
                                                            const UserNotification &notification)
{
    const QString type = notification.userInfo ? notification.userInfo->string(kTypeKey) : QString();
    if (type == ZNTVantoryFeedChangeNotification)
        NotificationCenter::defaultCenter().postNotification(ZNTVantorySelectFeedTabRequestNotification,
                                                             this);
    else if (type == ZNTVantoryChecklistAvailableNotification)
        ZNTVantory::openURL(notification.userInfo->string(kChecklistURLKey));
    center.removeDeliveredNotification(notification);
}

void ZNTVantoryNotificationManager::setUnreadCount(const Value &count)
{
    if (count.toInt() == m_unreadCount.toInt())
        return;
    m_unreadCount = count;
    didChangeValueForKey(QStringLiteral("unreadCount"));
    NotificationCenter::defaultCenter().postNotification(ZNTVantoryUnreadCountChangeNotification, this);
}

void ZNTVantoryNotificationManager::postChecklistAvailableNotification(const QString &checklistURL)
{
    // A page that was never exported has no address for the notice to open.
    if (checklistURL.trimmed().isEmpty()) {
        Log::write(QStringLiteral("Vantory: no checklist address, the checklist notice is not shown"));
        return;
    }
    const Bundle &bundle = ZNTVantory::bundle();
    UserNotification notice;
    notice.title = bundle.localizedString(QStringLiteral("ChecklistAvailableTitle"));
    notice.informativeText = bundle.localizedString(QStringLiteral("ChecklistAvailableMessage"));
    notice.userInfo = Dictionary::create(
        {{kTypeKey, ZNTVantoryChecklistAvailableNotification}, {kChecklistURLKey, checklistURL}});
    notice.hasActionButton = false;
    notice.soundName = UserNotification::DefaultSoundName;
    userNotificationCenter().scheduleNotification(notice);
}

Value ZNTVantoryNotificationManager::value(const QString &key) const
{
    if (key == QLatin1String("unreadCount"))
        return m_unreadCount;
    if (key == QLatin1String("lastShownNotificationID"))
        return m_lastShownNotificationID;
    if (key == QLatin1String("lastNotificationID"))
        return m_lastNotificationID;
    if (key == QLatin1String("baseFeedURLString"))
        return m_baseFeedURLString;
    return {};
}

void ZNTVantoryNotificationManager::setValue(const Value &value, const QString &key)
{
    if (key == QLatin1String("unreadCount"))
        setUnreadCount(value);
    else if (key == QLatin1String("lastShownNotificationID"))
        setLastShownNotificationID(value);
    else if (key == QLatin1String("lastNotificationID"))
        setLastNotificationID(value);
}
