#include "ZNTVantoryNotificationManager.h"

#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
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

// Every client made, so that showing the news in one editor marks it seen in all of them.
std::vector<std::weak_ptr<ZNTVantoryNotificationManager>> &liveClients()
{
    static std::vector<std::weak_ptr<ZNTVantoryNotificationManager>> clients;
    return clients;
}

// Counts feed notice deliveries in the process: the client with the highest number holds the
// item delivered last.
quint64 &deliveryCount()
{
    static quint64 count = 0;
    return count;
}

// Clients held by documents may outlive the application; their timers must not.
void dropLiveTimers()
{
    for (const QPointer<QTimer> &timer : liveTimers())
        delete timer.data();
    liveTimers().clear();
}

// A feed item's id as the server sent it: a whole number or a text; none for anything else.
std::optional<Value> itemID(const QJsonValue &id)
{
    if (id.isString())
        return ZNTVantoryNotificationManager::validItemID(Value(id.toString()));
    if (id.isDouble())
        return ZNTVantoryNotificationManager::validItemID(Value(id.toDouble()));
    return std::nullopt;
}

bool isIDCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c == u'.' || c == u'~';
}

// A short form of a refused id for the log: its start and its length.
QString describeID(const QJsonValue &id)
{
    if (id.isUndefined() || id.isNull())
        return QStringLiteral("none");
    const QString text = id.isString()
                             ? id.toString()
                             : QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact))
                                   .mid(1)
                                   .chopped(1);
    if (text.size() <= 32)
        return text;
    return QStringLiteral("%1… (%2 characters)").arg(text.left(32)).arg(text.size());
}

} // namespace

struct ZNTVantoryNotificationManager::FeedAnswer {
    struct Item {
        Value id;
        QString title;
        QString informativeText;
    };
    // Why the answer cannot be read; empty when it can.
    QString error;
    std::vector<Item> items;
    qsizetype skipped = 0;
    QString firstSkipped;
    QString genericTitle;
    QString genericInformativeText;
};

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
    std::erase_if(liveClients(),
                  [](const std::weak_ptr<ZNTVantoryNotificationManager> &c) { return c.expired(); });
    liveClients().push_back(manager);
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
    const std::optional<Value> storedID = stored.isNull() ? std::nullopt : validItemID(stored);
    if (!stored.isNull() && !storedID)
        Log::write(QStringLiteral("Vantory: the stored last feed item ID is not usable; asking from 0"));
    m_lastShownNotificationID = storedID.value_or(Value(0));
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

std::optional<Value> ZNTVantoryNotificationManager::validItemID(const Value &id)
{
    if (id.type() == Value::Type::Integer || id.type() == Value::Type::Double) {
        const double number = id.toDouble();
        if (std::trunc(number) != number || std::abs(number) >= 1.0e15)
            return std::nullopt;
        return Value(qint64(number));
    }
    if (!id.isString())
        return std::nullopt;
    const QString text = id.toString();
    if (text.isEmpty() || text.size() > MaxTextIDLength ||
        !std::all_of(text.cbegin(), text.cend(), isIDCharacter))
        return std::nullopt;
    return id;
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
    HttpClient::Limits limits;
    limits.deadline = m_services.requestDeadline;
    limits.maxBodyBytes = MaxAnswerBytes;
    http().get(
        url,
        [weak, url](const HttpResponse &response) {
            const std::shared_ptr<ZNTVantoryNotificationManager> self = weak.lock();
            if (!self)
                return;
            if (!response.received) {
                Log::write(QStringLiteral("Vantory: error trying to access feed URL %1: %2")
                               .arg(url.toString(), response.error));
                return;
            }
            self->feedDidLoad(url, response.body);
        },
        limits);
}

void ZNTVantoryNotificationManager::feedDidLoad(const QUrl &url, const QByteArray &body)
{
    // Even a body at the cap takes tens of milliseconds to parse: not on the main thread.
    const std::weak_ptr<ZNTVantoryNotificationManager> weak = weak_from_this();
    Dispatch::globalQueue().async([weak, url, body] {
        auto answer = std::make_shared<const FeedAnswer>(parseFeedAnswer(body));
        Dispatch::mainQueue().async([weak, url, answer] {
            if (const std::shared_ptr<ZNTVantoryNotificationManager> self = weak.lock())
                self->applyFeedAnswer(url, *answer);
        });
    });
}

ZNTVantoryNotificationManager::FeedAnswer
ZNTVantoryNotificationManager::parseFeedAnswer(const QByteArray &body)
{
    FeedAnswer answer;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        answer.error = error.errorString();
        return answer;
    }
    if (!document.isObject()) {
        answer.error = QStringLiteral("the answer is not a JSON object");
        return answer;
    }
    const QJsonObject response = document.object();
    const QJsonValue notifications = response.value(QStringLiteral("notifications"));
    if (notifications.isUndefined() || notifications.isNull())
        return answer;
    if (!notifications.isArray()) {
        answer.error = QStringLiteral("\"notifications\" is not a list");
        return answer;
    }
    // An item without a usable id could never be marked as seen, and its id would go into
    // every later request's address: it is left out.
    for (const QJsonValue &entry : notifications.toArray()) {
        const QJsonObject item = entry.toObject();
        const std::optional<Value> id = itemID(item.value(kIDKey));
        if (!id) {
            if (answer.skipped++ == 0)
                answer.firstSkipped = describeID(item.value(kIDKey));
            continue;
        }
        answer.items.push_back({*id, item.value(QStringLiteral("title")).toString(),
                                item.value(QStringLiteral("informativeText")).toString()});
    }
    answer.genericTitle = response.value(QStringLiteral("genericTitle")).toString();
    answer.genericInformativeText = response.value(QStringLiteral("genericInformativeText")).toString();
    return answer;
}

void ZNTVantoryNotificationManager::applyFeedAnswer(const QUrl &url, const FeedAnswer &answer)
{
    if (!answer.error.isEmpty()) {
        Log::write(QStringLiteral("Vantory: error trying to parse feed URL %1: %2")
                       .arg(url.toString(), answer.error));
        return;
    }
    if (answer.skipped > 0) {
        Log::write(
            QStringLiteral("Vantory: feed URL %1: skipped %2 item(s) without a usable ID (a whole number, "
                           "or 1 to %3 letters, digits, '-', '_', '.' or '~'); first ID: %4")
                .arg(url.toString())
                .arg(answer.skipped)
                .arg(MaxTextIDLength)
                .arg(answer.firstSkipped));
    }
    const qsizetype count = qsizetype(answer.items.size());
    if (count == 0)
        return;
    setUnreadCount(Value(qint64(count)));
    if (count <= 2) {
        for (const FeedAnswer::Item &item : answer.items) {
            scheduleFeedNotice(item.title, item.informativeText,
                               LastNotificationDefaultsKey + item.id.toString(), item.id);
        }
        return;
    }
    const Value lastID = answer.items.back().id;
    scheduleFeedNotice(answer.genericTitle, answer.genericInformativeText,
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
    // Deliveries reach only the centre's delegate, whichever client scheduled them, yet the
    // author has seen the news whichever editor showed it: every client of this centre clears
    // its count (so every editor's badge goes) and takes the item delivered last as seen.
    std::vector<std::shared_ptr<ZNTVantoryNotificationManager>> clients;
    for (const std::weak_ptr<ZNTVantoryNotificationManager> &weak : liveClients()) {
        std::shared_ptr<ZNTVantoryNotificationManager> client = weak.lock();
        if (client && client->m_services.notificationCenter == m_services.notificationCenter)
            clients.push_back(std::move(client));
    }
    const ZNTVantoryNotificationManager *newest = this;
    for (const std::shared_ptr<ZNTVantoryNotificationManager> &client : clients) {
        if (client->m_lastDelivery > newest->m_lastDelivery)
            newest = client.get();
    }
    const Value seen = newest->m_lastNotificationID;
    // Nothing new delivered: the stored id stays rather than an older one put back.
    const bool changed = m_lastShownNotificationID != seen;
    setUnreadCount(Value(0));
    m_lastShownNotificationID = seen;
    for (const std::shared_ptr<ZNTVantoryNotificationManager> &client : clients) {
        client->setUnreadCount(Value(0));
        client->m_lastShownNotificationID = seen;
    }
    if (!changed)
        return;
    defaults().setValue(seen, LastNotificationDefaultsKey);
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
    m_lastDelivery = ++deliveryCount();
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
