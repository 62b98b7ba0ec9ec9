/*
 * Checks the notification center in two settings: holding its notices inside the process, and
 * passing them to a desktop notification server over D-Bus. The first test queues notices, lets
 * events deliver them and follows them through the delivered list and the delegate. The second
 * starts a private bus and puts a fake server on one connection and the center on another, so
 * notices go out as Notify calls and a click comes back as a signal. The fake server's slots run
 * when the test processes events, which is why its steps wait on conditions.
 */
#include "Platform/UserNotificationCenter.h"

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class RecordingDelegate final : public UserNotificationCenterDelegate {
public:
    void didDeliverNotification(UserNotificationCenter &, const UserNotification &n) override
    {
        delivered << n;
    }
    void didActivateNotification(UserNotificationCenter &, const UserNotification &n) override
    {
        activated << n;
    }
    QList<UserNotification> delivered;
    QList<UserNotification> activated;
};

// The title doubles as the "ID" in userInfo, so a notice that comes back from a click can be
// traced to the one that went in.
UserNotification notice(const QString &title, const QString &identifier)
{
    UserNotification n;
    n.title = title;
    n.informativeText = title + QStringLiteral(" text");
    n.identifier = identifier;
    n.userInfo = Dictionary::create({{"ID", title}});
    return n;
}

QStringList titles(const QList<UserNotification> &list)
{
    QStringList out;
    for (const UserNotification &n : list)
        out << n.title;
    return out;
}

TEST(UserNotificationCenterTest, DeliversLaterReplacesByIdentifierAndReportsClicks)
{
    UserNotificationCenter center;
    EXPECT_FALSE(center.usesDesktop());
    auto delegate = std::make_shared<RecordingDelegate>();
    center.setDelegate(delegate);

    // Scheduling alone delivers nothing: the list stays empty until events are processed.
    center.scheduleNotification(notice("a", "feed1"));
    center.scheduleNotification(notice("b", "feed2"));
    center.scheduleNotification(notice("c", ""));
    center.scheduleNotification(notice("d", ""));
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    TestSupport::processEvents();
    // Sent once the first four are delivered, so it must replace a notice already in the list: "a"
    // is taken out and "a2" goes to the end, giving b, c, d, a2.
    center.scheduleNotification(notice("a2", "feed1"));
    TestSupport::processEvents();

    // The later "feed1" takes the earlier one's place; notices without identifier stay.
    EXPECT_EQ(titles(center.deliveredNotifications()), (QStringList{"b", "c", "d", "a2"}));
    EXPECT_EQ(titles(delegate->delivered), (QStringList{"a", "b", "c", "d", "a2"}));
    EXPECT_NE(delegate->delivered.at(0).serial, delegate->delivered.at(4).serial);

    const UserNotification b = center.deliveredNotifications().first();
    EXPECT_TRUE(center.activateDeliveredNotification(b.serial));
    ASSERT_EQ(delegate->activated.size(), 1);
    EXPECT_EQ(delegate->activated.first().userInfo->string("ID"), "b");
    EXPECT_EQ(delegate->activated.first().activationType, UserNotification::ActivationType::ContentsClicked);

    center.removeDeliveredNotification(delegate->activated.first());
    EXPECT_EQ(titles(center.deliveredNotifications()), (QStringList{"c", "d", "a2"}));
    EXPECT_FALSE(center.activateDeliveredNotification(b.serial));

    // The centre does not keep its delegate alive.
    delegate.reset();
    center.deliverNotification(notice("e", ""));
    // With no delegate left the click still counts as handled, because the serial names a listed
    // notice.
    EXPECT_TRUE(center.activateDeliveredNotification(center.deliveredNotifications().last().serial));
    center.removeAllDeliveredNotifications();
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
}

// A notification server on a private bus, recording what it is asked.
class FakeNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint replacesId;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Shown> shown;
    QList<uint> closed;

public slots:
    // "body-markup" tells the client that bodies are read as markup, the case in which unescaped
    // feed text would become a link.
    QStringList GetCapabilities()
    {
        return {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    }
    // The parameter types form the D-Bus signature of the call, so they must stay as they are for
    // Notify to reach this slot.
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int)
    {
        shown << Shown{replacesId, summary, body, actions, hints};
        // The entry is appended before the id is formed, so the first notice gets 100 + 1 = 101; a
        // replacement keeps the id it names.
        return replacesId ? replacesId : uint(100 + shown.size());
    }
    void CloseNotification(uint id) { closed << id; }
};

// Runs a bus daemon of its own, apart from the machine's session bus. The address stays empty when
// the program is not found or prints nothing within 5 seconds.
class PrivateBus final {
public:
    PrivateBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        // With --nofork the daemon remains the process that QProcess started, so the destructor's
        // kill reaches it; --print-address=1 puts the address on standard output for readLine.
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("vantory-test-server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("vantory-test-client"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address;

private:
    QProcess m_daemon;
};

TEST(UserNotificationCenterTest, ShowsNoticesThroughTheDesktopServerAndTakesItsClicks)
{
    // Declared first and so destroyed last, after the server, the center and the connection
    // objects that use the bus.
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection serverBus =
        QDBusConnection::connectToBus(bus.address, QStringLiteral("vantory-test-server"));
    ASSERT_TRUE(serverBus.isConnected());
    FakeNotificationServer server;
    ASSERT_TRUE(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

    UserNotificationCenter center(
        QDBusConnection::connectToBus(bus.address, QStringLiteral("vantory-test-client")));
    ASSERT_TRUE(center.usesDesktop());
    auto delegate = std::make_shared<RecordingDelegate>();
    center.setDelegate(delegate);

    // Feed texts are shown as written, never read as markup.
    UserNotification first = notice("News", "feed7");
    first.informativeText = QStringLiteral("<a href=\"file:///etc/passwd\">tips</a> & more");
    first.soundName = UserNotification::DefaultSoundName;
    TestSupport::processEvents();
    center.deliverNotification(first);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.shown.size() == 1; }));
    const FakeNotificationServer::Shown &shown = server.shown.first();
    EXPECT_EQ(shown.summary, "News");
    EXPECT_EQ(shown.body, "&lt;a href=&quot;file:///etc/passwd&quot;&gt;tips&lt;/a&gt; &amp; more");
    EXPECT_EQ(shown.replacesId, 0u);
    EXPECT_TRUE(shown.actions.contains("default"));
    EXPECT_EQ(shown.hints.value("sound-name").toString(), "message-new-instant");
    EXPECT_TRUE(shown.hints.contains("urgency"));

    // The same identifier replaces the desktop's notice too.
    UserNotification second = notice("News 2", "feed7");
    second.hasActionButton = false;
    // The condition is never true, so this is a plain 100 ms pause. The id 101 comes back in the
    // reply to the first Notify, and the center needs it before the second notice can name it.
    TestSupport::waitUntil([] { return false; }, 100);
    center.deliverNotification(second);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown.at(1).replacesId, 101u);
    // Actions are pairs of key and label; without an action button just the "default" pair is
    // left, which stands for a click on the notice itself.
    EXPECT_EQ(server.shown.at(1).actions, (QStringList{"default", ""}));
    EXPECT_EQ(center.deliveredNotifications().size(), 1);
    TestSupport::waitUntil([] { return false; }, 100);

    QDBusMessage click = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                    QStringLiteral("org.freedesktop.Notifications"),
                                                    QStringLiteral("ActionInvoked"));
    // ActionInvoked carries an unsigned id and a string; a plain 101 would be sent as a signed
    // integer and change the signature.
    click << 101u << QStringLiteral("default");
    ASSERT_TRUE(serverBus.send(click));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delegate->activated.size() == 1; }));
    EXPECT_EQ(delegate->activated.first().title, "News 2");

    center.removeDeliveredNotification(delegate->activated.first());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed.first(), 101u);
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
}

} // namespace

#include "UserNotificationCenterTest.moc"
