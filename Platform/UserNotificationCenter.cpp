/*
 * Keeps the list of delivered notices and mirrors it to the notification server when there is a
 * bus. A notice gets its serial from the centre at delivery, while the server's id arrives later
 * in an asynchronous reply; m_desktopIds ties the two, and the server's click and close signals
 * find their notice through it. Delivery asks the delegate about presentation, drops notices with
 * the same identifier, appends the new one, sends it out and then tells the delegate.
 */
#include "UserNotificationCenter.h"

#include "Dispatch.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDBusAbstractInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// The reason code that NotificationClosed carries for a dismissal by the user; expiry and a
// CloseNotification call have codes of their own.
constexpr uint kClosedByUser = 2;

std::shared_ptr<UserNotificationCenter> &replacement()
{
    static std::shared_ptr<UserNotificationCenter> center;
    return center;
}

// A pointer rather than a static object, so that dropSystemCenter() can destroy the centre before
// static destruction.
std::unique_ptr<UserNotificationCenter> &systemCenter()
{
    static std::unique_ptr<UserNotificationCenter> center;
    return center;
}

// The bus objects must go before the application does.
void dropSystemCenter()
{
    systemCenter().reset();
}

// Without a GUI application the cast gives null and the answer is false, so notices are then
// presented without asking the delegate.
bool applicationIsActive()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

// The notification server's interface; its signals reach Qt signals once connected.
class FreedesktopNotifications final : public QDBusAbstractInterface {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(const QDBusConnection &bus)
        : QDBusAbstractInterface(kService, kPath, "org.freedesktop.Notifications", bus, nullptr)
    {}

signals:
    // The names and parameter types must match the D-Bus signals exactly, since
    // QDBusAbstractInterface relays them by signature.
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Leaves m_desktop null, which the other methods test before they call the server.
UserNotificationCenter::UserNotificationCenter()
    : m_alive(std::make_shared<bool>(true))
{}

UserNotificationCenter::UserNotificationCenter(const QDBusConnection &bus)
    : m_desktop(std::make_unique<FreedesktopNotifications>(bus))
    , m_alive(std::make_shared<bool>(true))
{
    // The interface is the context object of these connections, so they end with m_desktop and
    // cannot call into a centre that is gone.
    QObject::connect(m_desktop.get(), &FreedesktopNotifications::ActionInvoked, m_desktop.get(),
                     [this](uint id, const QString &key) { desktopActionInvoked(id, key); });
    QObject::connect(m_desktop.get(), &FreedesktopNotifications::NotificationClosed, m_desktop.get(),
                     [this](uint id, uint reason) { desktopNotificationClosed(id, reason); });
    // Servers that read markup in the body get the texts escaped, so they show as written.
    auto *watcher =
        new QDBusPendingCallWatcher(m_desktop->asyncCall(QStringLiteral("GetCapabilities")), m_desktop.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_desktop.get(),
                     [this](QDBusPendingCallWatcher *call) {
                         const QDBusPendingReply<QStringList> reply = *call;
                         // Until the reply comes, and after an error, the flag keeps its initial
                         // true, so bodies go out escaped. A reply without "body-markup" turns
                         // escaping off for later notices.
                         if (!reply.isError())
                             m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                         call->deleteLater();
                     });
}

// Must stand in this file, where FreedesktopNotifications is a complete type.
UserNotificationCenter::~UserNotificationCenter() = default;

UserNotificationCenter &UserNotificationCenter::defaultUserNotificationCenter()
{
    if (replacement())
        return *replacement();
    if (!systemCenter()) {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        systemCenter() = bus.isConnected() ? std::make_unique<UserNotificationCenter>(bus)
                                           : std::make_unique<UserNotificationCenter>();
        // The routine runs while the application object is being destroyed. It is added each time
        // a centre is built, so one built for a later application object is dropped in turn.
        if (QCoreApplication::instance())
            qAddPostRoutine(dropSystemCenter);
    }
    return *systemCenter();
}

// The holder gives up its share of the earlier replacement, so a reference to it from
// defaultUserNotificationCenter() may dangle unless someone else owns it too.
void UserNotificationCenter::setDefaultUserNotificationCenter(std::shared_ptr<UserNotificationCenter> center)
{
    replacement() = std::move(center);
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

void UserNotificationCenter::scheduleNotification(const UserNotification &notification)
{
    // The queued task may run after the centre is destroyed. Its weak pointer then no longer
    // locks, and `this` is not touched. The notice is captured by value because the caller's may
    // be gone by then.
    const std::weak_ptr<bool> alive = m_alive;
    Dispatch::mainQueue().async([this, alive, notification] {
        if (alive.lock())
            deliverNotification(notification);
    });
}

void UserNotificationCenter::deliverNotification(const UserNotification &notification)
{
    // Only this copy gets a serial; the caller's notice keeps its own, usually 0. The userInfo
    // dictionary is shared between the two.
    UserNotification delivered = notification;
    delivered.serial = m_nextSerial++;
    delivered.activationType = UserNotification::ActivationType::None;
    // Locked once and held, so the same delegate stays alive for both calls in this method.
    const std::shared_ptr<UserNotificationCenterDelegate> target = delegate();
    // An inactive application always presents. An active one presents only if the delegate says
    // so, and not at all without a delegate.
    delivered.presented =
        !applicationIsActive() || (target && target->shouldPresentNotification(*this, delivered));

    std::optional<uint> replacesId;
    if (!delivered.identifier.isEmpty()) {
        // Runs backwards so that removeAt() does not shift entries still to be visited. Suppose
        // serial 3 has desktop id 7: the id is taken out of the map and passed on, and the new
        // notice, serial 4, replaces it on screen. If the reply for serial 3 is still pending
        // there is no id to pass, and the reply handler closes that notice later.
        for (int i = int(m_delivered.size()) - 1; i >= 0; --i) {
            if (m_delivered.at(i).identifier != delivered.identifier)
                continue;
            const quint64 serial = m_delivered.at(i).serial;
            if (m_desktopIds.contains(serial))
                replacesId = m_desktopIds.take(serial);
            m_delivered.removeAt(i);
        }
    }
    // In the list before the delegate hears of it, so the delegate can already remove or activate
    // it by serial.
    m_delivered.append(delivered);
    if (m_desktop)
        showOnDesktop(delivered, replacesId);
    if (target)
        target->didDeliverNotification(*this, delivered);
}

void UserNotificationCenter::showOnDesktop(const UserNotification &notification,
                                           std::optional<uint> replacesId)
{
    // A flat list of key and label pairs. The server sends the key back in ActionInvoked;
    // "default" stands for a click on the notice itself and needs no label.
    QStringList actions = {QStringLiteral("default"), QString()};
    if (notification.hasActionButton)
        actions << QStringLiteral("action") << notification.actionButtonTitle;
    // The urgency hint has to travel as a D-Bus byte, hence the uchar; 1 is normal and 0 is low.
    QVariantMap hints;
    // A notice that is not to be presented goes to the server's list without a banner.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(notification.presented ? 1 : 0)));
    // Without this hint no sound is asked for. The default name is mapped to one from the sound
    // theme, and other names pass through as they are.
    if (!notification.soundName.isEmpty()) {
        hints.insert(QStringLiteral("sound-name"),
                     notification.soundName == UserNotification::DefaultSoundName
                         ? QStringLiteral("message-new-instant")
                         : notification.soundName);
    }
    const QString body =
        m_bodyMarkup ? notification.informativeText.toHtmlEscaped() : notification.informativeText;
    // The order and types of the arguments are those of Notify: replacing id 0 means a new notice,
    // the empty text is the icon, and -1 leaves the display time to the server.
    const QDBusPendingCall call = m_desktop->asyncCall(
        QStringLiteral("Notify"), QCoreApplication::applicationName(), replacesId.value_or(0u), QString(),
        notification.title, body, actions, hints, -1);
    auto *watcher = new QDBusPendingCallWatcher(call, m_desktop.get());
    // The handler keeps the serial, not the reference, because the notice may be gone from the
    // list when the server answers.
    const quint64 serial = notification.serial;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_desktop.get(),
                     [this, serial](QDBusPendingCallWatcher *pending) {
                         pending->deleteLater();
                         const QDBusPendingReply<uint> reply = *pending;
                         // The notice stays in the delivered list without a desktop id, so
                         // removing it later makes no call to the server.
                         if (reply.isError()) {
                             Log::write(
                                 QStringLiteral("Vantory: a notice could not be shown on the desktop: %1")
                                     .arg(reply.error().message()));
                             return;
                         }
                         const uint id = reply.value();
                         if (indexOfSerial(serial) >= 0)
                             m_desktopIds.insert(serial, id);
                         else // removed while the server was answering
                             m_desktop->asyncCall(QStringLiteral("CloseNotification"), id);
                     });
}

// Serials start at 1 and are not reused, so at most one entry matches, and 0 matches none.
int UserNotificationCenter::indexOfSerial(quint64 serial) const
{
    for (int i = 0; i < int(m_delivered.size()); ++i) {
        if (m_delivered.at(i).serial == serial)
            return i;
    }
    return -1;
}

void UserNotificationCenter::removeDeliveredNotification(const UserNotification &notification)
{
    // A notice with a serial is matched by that alone: if it has left the list, nothing is
    // removed, even when a newer notice has the same identifier. The identifier counts only for
    // notices that carry no serial, such as one the caller built anew.
    int index = notification.serial ? indexOfSerial(notification.serial) : -1;
    if (index < 0 && !notification.serial && !notification.identifier.isEmpty()) {
        for (int i = 0; i < int(m_delivered.size()) && index < 0; ++i) {
            if (m_delivered.at(i).identifier == notification.identifier)
                index = i;
        }
    }
    if (index < 0)
        return;
    // The argument may be an element of m_delivered itself, as in
    // removeAllDeliveredNotifications(), so it must not be read after takeAt().
    const quint64 serial = m_delivered.takeAt(index).serial;
    // Taking the id out of the map makes the close signal that follows find nothing. If the id has
    // not arrived yet, the reply handler in showOnDesktop() closes the notice.
    if (m_desktop && m_desktopIds.contains(serial))
        m_desktop->asyncCall(QStringLiteral("CloseNotification"), m_desktopIds.take(serial));
}

void UserNotificationCenter::removeAllDeliveredNotifications()
{
    // Listed notices have a nonzero serial that is found at once, so each pass shortens the list
    // and the loop ends.
    while (!m_delivered.isEmpty())
        removeDeliveredNotification(m_delivered.first());
}

bool UserNotificationCenter::activateDeliveredNotification(quint64 serial,
                                                           UserNotification::ActivationType type)
{
    const int index = indexOfSerial(serial);
    if (index < 0)
        return false;
    // A copy, since the delegate may change the list during the call; the listed notice keeps its
    // activation type of None. The result is true even when there is no delegate to tell.
    UserNotification clicked = m_delivered.at(index);
    clicked.activationType = type;
    if (const std::shared_ptr<UserNotificationCenterDelegate> target = delegate())
        target->didActivateNotification(*this, clicked);
    return true;
}

void UserNotificationCenter::desktopActionInvoked(uint id, const QString &actionKey)
{
    // A search by value, from desktop id back to serial. The 0 is free to mean "not ours" because
    // serials start at 1.
    const quint64 serial = m_desktopIds.key(id, 0);
    if (!serial)
        return;
    activateDeliveredNotification(serial, actionKey == QLatin1String("default")
                                              ? UserNotification::ActivationType::ContentsClicked
                                              : UserNotification::ActivationType::ActionButtonClicked);
}

void UserNotificationCenter::desktopNotificationClosed(uint id, uint reason)
{
    const quint64 serial = m_desktopIds.key(id, 0);
    // After other reasons, such as expiry, the notice and its id both stay, so it remains listed
    // and can still be removed by serial.
    if (!serial || reason != kClosedByUser)
        return;
    // Dismissed by the user: gone from the list, as in the server's.
    m_desktopIds.remove(serial);
    const int index = indexOfSerial(serial);
    if (index >= 0)
        m_delivered.removeAt(index);
}

#include "UserNotificationCenter.moc"
