#pragma once
// User notifications: notices shown on the desktop over D-Bus (org.freedesktop.Notifications)
// where a session bus exists, kept in an in-process list otherwise. The centre keeps the
// delivered notices, replaces a notice by a later one with the same identifier, and tells its
// one delegate of deliveries and clicks. Main thread only.

#include "Dictionary.h"

#include <QDBusConnection>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class FreedesktopNotifications;

struct UserNotification {
    enum class ActivationType { None, ContentsClicked, ActionButtonClicked };
    static inline const QString DefaultSoundName = QStringLiteral("default");

    QString title;
    QString informativeText;
    // Empty: the notice replaces no other.
    QString identifier;
    DictionaryPtr userInfo;
    bool hasActionButton = true;
    QString actionButtonTitle = QStringLiteral("Show");
    // Empty: silent.
    QString soundName;

    // Set by the centre.
    quint64 serial = 0;
    bool presented = false;
    ActivationType activationType = ActivationType::None;
};

class UserNotificationCenter;

class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    virtual void didDeliverNotification(UserNotificationCenter &center, const UserNotification &notification)
    {
        Q_UNUSED(center);
        Q_UNUSED(notification);
    }
    // Asked only while the application is active: false shows the notice without a banner.
    virtual bool shouldPresentNotification(UserNotificationCenter &center,
                                           const UserNotification &notification)
    {
        Q_UNUSED(center);
        Q_UNUSED(notification);
        return false;
    }
    virtual void didActivateNotification(UserNotificationCenter &center, const UserNotification &notification)
    {
        Q_UNUSED(center);
        Q_UNUSED(notification);
    }
};

class UserNotificationCenter final {
public:
    // A centre with only the in-process list.
    UserNotificationCenter();
    // A centre that shows its notices through the notification server on `bus`.
    explicit UserNotificationCenter(const QDBusConnection &bus);
    ~UserNotificationCenter();
    UserNotificationCenter(const UserNotificationCenter &) = delete;
    UserNotificationCenter &operator=(const UserNotificationCenter &) = delete;

    // Over the session bus when there is one.
    static UserNotificationCenter &defaultUserNotificationCenter();
    // Replaces the default centre (tests); none restores the system's.
    static void setDefaultUserNotificationCenter(std::shared_ptr<UserNotificationCenter> center);

    bool usesDesktop() const { return m_desktop != nullptr; }

    // The delegate is not kept alive by the centre.
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);
    std::shared_ptr<UserNotificationCenterDelegate> delegate() const { return m_delegate.lock(); }

    // Delivers the notice in a later turn of the main queue.
    void scheduleNotification(const UserNotification &notification);
    // Delivers the notice now.
    void deliverNotification(const UserNotification &notification);

    QList<UserNotification> deliveredNotifications() const { return m_delivered; }
    void removeDeliveredNotification(const UserNotification &notification);
    void removeAllDeliveredNotifications();

    // A click on a delivered notice (by serial): the delegate is told. False when the notice
    // is not in the list. The desktop's clicks arrive here too.
    bool activateDeliveredNotification(quint64 serial, UserNotification::ActivationType type =
                                                           UserNotification::ActivationType::ContentsClicked);

private:
    void showOnDesktop(const UserNotification &notification, std::optional<uint> replacesId);
    void desktopActionInvoked(uint id, const QString &actionKey);
    void desktopNotificationClosed(uint id, uint reason);
    int indexOfSerial(quint64 serial) const;

    std::weak_ptr<UserNotificationCenterDelegate> m_delegate;
    QList<UserNotification> m_delivered;
    // Desktop ids of the delivered notices, by serial.
    QHash<quint64, uint> m_desktopIds;
    std::unique_ptr<FreedesktopNotifications> m_desktop;
    bool m_bodyMarkup = true;
    quint64 m_nextSerial = 1;
    std::shared_ptr<bool> m_alive;
};
