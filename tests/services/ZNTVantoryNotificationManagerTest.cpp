/*
 * Runs the feed client against a scripted local HTTP server and checks what each poll leaves
 * behind: delivered notices, the unread count, the next request's address and the log. The fixture
 * joins the pieces: the installed bundle points the client at the server, and the HTTP client,
 * notification center and defaults are handed to it by pointer. A client polls as soon as events
 * run after its creation and then on its timer, so tests set the script first, create the client,
 * wait for a number of requests and then let the answers settle. Later tests cover clicks,
 * checklist notices, timers and the plug-in's own route to a client.
 */
#include "ServicesFixtures.h"

#include "Source/Services/ZNTVantoryNotificationManager.h"
#include "Source/Services/ZNTVantoryServices.h"

#include "Platform/Bundle.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Serves both as the start of a feed notice's identifier and as the defaults key of the last item
// shown: item 7 becomes this text plus "7", a summary ending with item 5 this text plus "_5".
const QString kPrefix = QStringLiteral("ZNTVantoryPro1LastNotification");

// The generic title and text are what the summary notice shows when an answer holds too many items
// for one notice each.
QByteArray feed(const QJsonArray &items)
{
    return QJsonDocument(QJsonObject{{"notifications", items},
                                     {"genericTitle", "News and tips"},
                                     {"genericInformativeText", "Several new tips are waiting."}})
        .toJson(QJsonDocument::Compact);
}

QJsonObject item(const QJsonValue &id)
{
    const QString text = id.isString() ? id.toString() : QString::number(id.toInteger());
    return {{"ID", id}, {"title", "Tip " + text}, {"informativeText", "Text " + text}};
}

QJsonArray items(int from, int to)
{
    QJsonArray list;
    for (int id = from; id <= to; ++id)
        list << item(id);
    return list;
}

class FeedClientTest : public ::testing::Test {
protected:
    FeedClientTest()
        : bundle(server.url().toString())
        , defaults(std::make_unique<UserDefaults>(dir.filePath("defaults.ini")))
    {
        Log::startCapture();
        Workspace::setShared(workspace);
    }
    ~FeedClientTest() override
    {
        Workspace::setShared({});
        Log::stopCapture();
    }

    // The default interval of 600 s leaves a test with just the immediate first poll; tests of
    // repeated polling pass a short one. The client gets raw pointers, so it must be gone before
    // the fixture's objects are.
    std::shared_ptr<ZNTVantoryNotificationManager> make(std::chrono::milliseconds interval = 600s)
    {
        return ZNTVantoryNotificationManager::create({&http, &center, defaults.get(), interval});
    }
    // Counts requests since the server started, so a test that creates several clients must add
    // its earlier count. A recorded request does not mean its answer has been handled; settle
    // covers that.
    bool waitForRequests(int count, int timeoutMs = 5000)
    {
        return TestSupport::waitUntil([&] { return server.requests().size() >= count; }, timeoutMs);
    }
    // Lets a poll's answer arrive and its notices be delivered.
    void settle()
    {
        TestSupport::waitUntil([] { return false; }, 150);
    }
    // The filter matches anywhere in a line, so a piece from the middle of a message works as
    // well.
    QStringList logLines(const QString &prefix) const { return Log::capturedLines().filter(prefix); }

    // Members are built in this order: the defaults need the directory's path and the bundle needs
    // the server's address, so dir and server must come before them.
    QTemporaryDir dir;
    FeedServer server;
    FeedBundle bundle;
    std::unique_ptr<UserDefaults> defaults;
    HttpClient http;
    UserNotificationCenter center;
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
};

struct PollCase {
    const char *name;
    QByteArray body;
    // The count starts at 3 in each case, so an expected 3 means the answer left it alone.
    qint64 unreadCount;
    // Title, identifier and userInfo "ID" of each notice, in order.
    QList<std::tuple<QString, QString, Value>> notices;
    const char *logged = nullptr;
};

TEST_F(FeedClientTest, APollTurnsTheAnswerIntoNoticesAndTheUnreadCount)
{
    // Two items give a notice each, while five give one summary that carries the last ID, 5. An
    // item without an ID is left out of both the notices and the count, so the text case ends at
    // 1. An answer with no items or no list is not an error; one of the wrong shape is logged.
    const QList<PollCase> cases = {
        {"no items", feed({}), 3, {}},
        {"no list", R"({"genericTitle":"x"})", 3, {}},
        {"two items", feed(items(7, 8)), 2, {{"Tip 7", kPrefix + "7", 7}, {"Tip 8", kPrefix + "8", 8}}},
        {"five items", feed(items(1, 5)), 5, {{"News and tips", kPrefix + "_5", 5}}},
        {"text ids, one without",
         feed({item("a1"), QJsonObject{{"title", "no id"}}}),
         1,
         {{"Tip a1", kPrefix + "a1", "a1"}}},
        {"list is not a list",
         R"({"notifications":{"ID":1}})",
         3,
         {},
         "Vantory: error trying to parse feed URL"},
        {"not JSON", "<html>down</html>", 3, {}, "Vantory: error trying to parse feed URL"},
        {"JSON but no object", "[1,2]", 3, {}, "Vantory: error trying to parse feed URL"},
    };
    for (const PollCase &c : cases) {
        SCOPED_TRACE(c.name);
        center.removeAllDeliveredNotifications();
        server.setAnswers({{c.body}});
        const int before = int(server.requests().size());
        const auto client = make();
        // Set before any events run, so the answer finds 3 and not the new client's own starting
        // value.
        client->setUnreadCount(3);
        ASSERT_TRUE(waitForRequests(before + 1));
        settle();

        EXPECT_EQ(client->unreadCount().toInt(), c.unreadCount);
        const QList<UserNotification> delivered = center.deliveredNotifications();
        ASSERT_EQ(delivered.size(), c.notices.size());
        for (int i = 0; i < delivered.size(); ++i) {
            const auto &[title, identifier, id] = c.notices.at(i);
            EXPECT_EQ(delivered.at(i).title, title);
            EXPECT_EQ(delivered.at(i).identifier, identifier);
            EXPECT_EQ(delivered.at(i).userInfo->value("ID"), id);
            EXPECT_EQ(delivered.at(i).userInfo->string("type"), "ZNTVantoryFeedChangeNotification");
            EXPECT_EQ(delivered.at(i).soundName, UserNotification::DefaultSoundName);
            EXPECT_TRUE(delivered.at(i).hasActionButton);
        }
        if (c.notices.size() == 2) {
            EXPECT_EQ(delivered.at(1).informativeText, "Text 8");
        }
        // The count tells the summary apart from the text-ID case, which also yields a single
        // notice.
        if (c.notices.size() == 1 && c.unreadCount == 5) {
            EXPECT_EQ(delivered.at(0).informativeText, "Several new tips are waiting.");
        }
        if (c.logged) {
            ASSERT_EQ(logLines(c.logged).size(), 1) << Log::capturedLines().join("\n").toStdString();
            // A failed poll does not move the last ID, so the address built now is still the one
            // that was polled.
            EXPECT_TRUE(logLines(c.logged).first().contains(client->feedURLWithFormat("JSON").toString()));
        }
        // Starting the capture anew drops the lines so far; three cases in a row each expect
        // exactly one line of the same text.
        Log::stopCapture();
        Log::startCapture();
    }
}

TEST_F(FeedClientTest, PollsAtOnceFromZeroThenOnItsTimerFromTheLastDeliveredItem)
{
    NotificationCounter feedChanges("ZNTVantoryFeedChangeNotification");
    NotificationCounter counts("ZNTVantoryUnreadCountChangeNotification");
    // The next request asks from the last item of the latest answer, not from the highest ID seen:
    // after 7 and 8 it asks from 8, after 3 to 5 from 5, after 9 from 9.
    server.setAnswers({{feed(items(7, 8))}, {feed(items(3, 5))}, {feed({item(9)})}, {feed({})}});
    const auto client = make(250ms);
    EXPECT_EQ(client->baseFeedURLString(), server.url().toString());
    ASSERT_TRUE(waitForRequests(4, 8000));
    // The 150 ms pause is shorter than the 250 ms interval, so the fourth answer is handled before
    // a fifth poll can add to the counts below.
    settle();

    const QList<FeedServer::Request> &requests = server.requests();
    EXPECT_EQ(requests.at(0).method, "GET");
    EXPECT_EQ(requests.at(0).target, "/feed?format=JSON&lastNotificationID=0");
    EXPECT_EQ(requests.at(1).target, "/feed?format=JSON&lastNotificationID=8");
    EXPECT_EQ(requests.at(2).target, "/feed?format=JSON&lastNotificationID=5");
    EXPECT_EQ(requests.at(3).target, "/feed?format=JSON&lastNotificationID=9");
    // The news page still asks from the last item seen.
    EXPECT_EQ(client->feedURLWithFormat("HTML").toString(),
              server.url().toString() + "?format=HTML&lastNotificationID=0");

    // 2, then 3, then 1; the empty answer leaves the count alone.
    EXPECT_EQ(client->unreadCount().toInt(), 1);
    EXPECT_EQ(counts.count, 3);
    // Posted once for each of the four answers, the empty one included, unlike the count's
    // notification.
    EXPECT_EQ(feedChanges.count, 4);
    EXPECT_EQ(feedChanges.lastSender, client.get());
    EXPECT_EQ(client->lastNotificationID(), Value(9));
    EXPECT_EQ(client->lastShownNotificationID(), Value(0));
    // Three items already make one summary notice.
    QStringList identifiers;
    for (const UserNotification &n : center.deliveredNotifications())
        identifiers << n.identifier;
    EXPECT_EQ(identifiers, (QStringList{kPrefix + "7", kPrefix + "8", kPrefix + "_5", kPrefix + "9"}));
}

TEST_F(FeedClientTest, TheUnreadCountChangesOnlyWithItsIntegerValue)
{
    server.setAnswers({{feed({})}});
    const auto client = make();
    NotificationCounter counts("ZNTVantoryUnreadCountChangeNotification");
    int announced = 0;
    client->addObserver(this, "unreadCount", [&](const QString &) { ++announced; });

    // The value 2 arrives as an integer, as a floating value and through the key "unreadCount";
    // the first call alone changes anything, so one notification and one observer call result.
    client->setUnreadCount(2);
    client->setUnreadCount(2.0);
    client->setValue(2, "unreadCount");
    EXPECT_EQ(counts.count, 1);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(counts.lastSender, client.get());
    client->setUnreadCount(0);
    EXPECT_EQ(counts.count, 2);
    EXPECT_EQ(client->value("unreadCount").toInt(), 0);
    // The observer refers to the local counter, which is destroyed before the client, so it is
    // taken off here.
    client->removeObserver(this);
}

TEST_F(FeedClientTest, ShowingTheNewsMarksDeliveredItemsSeenAcrossLaunches)
{
    server.setAnswers({{feed(items(1, 4))}, {feed({})}});
    NotificationCounter counts("ZNTVantoryUnreadCountChangeNotification");
    {
        // The inner scope ends this client before the defaults object it points to is replaced.
        const auto client = make();
        ASSERT_TRUE(waitForRequests(1));
        settle();
        ASSERT_EQ(client->unreadCount().toInt(), 4);
        client->updateLastShownNotificationID();
        EXPECT_EQ(client->unreadCount().toInt(), 0);
        // One change from the poll, 0 to 4, and one from marking the items seen, 4 to 0.
        EXPECT_EQ(counts.count, 2);
        EXPECT_EQ(client->lastShownNotificationID(), Value(4));
    }
    // A later launch reads the defaults back.
    defaults = std::make_unique<UserDefaults>(dir.filePath("defaults.ini"));
    EXPECT_EQ(defaults->value("ZNTVantoryPro1LastNotification"), Value(4));
    const auto relaunched = make();
    EXPECT_EQ(relaunched->lastShownNotificationID(), Value(4));
    // The stored ID also becomes the starting point for polling, so the first request asks from 4
    // instead of 0.
    EXPECT_EQ(relaunched->lastNotificationID(), Value(4));
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_EQ(server.requests().at(1).target, "/feed?format=JSON&lastNotificationID=4");
    EXPECT_TRUE(
        relaunched->feedURLWithFormat("HTML").toString().endsWith("?format=HTML&lastNotificationID=4"));
}

struct IDCase {
    const char *name;
    QJsonValue id;
    // The id as a notice carries it and the next request asks from it; none when refused.
    std::optional<Value> accepted;
};

// Only short ids of a plain form are taken: anything else would go into every later request's
// address and the stored default. A refused item is logged (briefly) and left out.
TEST_F(FeedClientTest, OnlyItemIDsOfASaneLengthAndFormAreTaken)
{
    const QString longest(64, 'a');
    // The limits are tested on both sides: 64 characters pass and 65 do not, 15 digits pass and 16
    // do not. A whole number in floating form becomes an integer, 12.0 turning into 12, while 1.5
    // is refused.
    const QList<IDCase> cases = {
        {"whole number", 7, Value(7)},
        {"whole number as a floating value", 12.0, Value(12)},
        {"largest whole number", 999999999999999.0, Value(qint64(999999999999999))},
        {"plain text", "x-Y_z.9~", Value("x-Y_z.9~")},
        {"text of 64 characters", longest, Value(longest)},
        {"text that adds a parameter", "9&format=HTML", std::nullopt},
        {"text with a space", "9 1", std::nullopt},
        {"empty text", "", std::nullopt},
        {"text of 65 characters", QString(65, 'a'), std::nullopt},
        {"text of a million characters", QString(1000000, '7'), std::nullopt},
        {"fraction", 1.5, std::nullopt},
        {"number of 16 digits", 1.0e15, std::nullopt},
        {"boolean", true, std::nullopt},
        {"list", QJsonArray{1}, std::nullopt},
        {"no id", QJsonValue(QJsonValue::Undefined), std::nullopt},
    };
    for (const IDCase &c : cases) {
        SCOPED_TRACE(c.name);
        center.removeAllDeliveredNotifications();
        QJsonObject entry{{"title", "Tip"}, {"informativeText", "Text"}};
        // An undefined value stands for an item with no "ID" key at all.
        if (!c.id.isUndefined())
            entry.insert("ID", c.id);
        // A good item after it: a refused one does not spoil the rest of the answer.
        server.setAnswers({{feed({entry, item(3)})}, {feed({})}});
        const int before = int(server.requests().size());
        const auto client = make(100ms);
        // The second request goes out after the first answer was handled, so its arrival shows
        // that the notices and the new last ID are in place.
        ASSERT_TRUE(waitForRequests(before + 2));

        const QList<UserNotification> delivered = center.deliveredNotifications();
        const QString next = QString::fromUtf8(server.requests().at(before + 1).target);
        const QStringList logged = logLines("without a usable ID");
        if (c.accepted) {
            ASSERT_EQ(delivered.size(), 2);
            EXPECT_EQ(delivered.first().userInfo->value("ID"), *c.accepted);
            EXPECT_EQ(delivered.first().identifier, kPrefix + c.accepted->toString());
            EXPECT_EQ(client->unreadCount().toInt(), 2);
            EXPECT_TRUE(logged.isEmpty());
        } else {
            ASSERT_EQ(delivered.size(), 1);
            EXPECT_EQ(delivered.first().userInfo->value("ID"), Value(3));
            EXPECT_EQ(client->unreadCount().toInt(), 1);
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged.first().contains("skipped 1 item(s)"));
            // Holds for the ID of a million characters too, so the log line cannot carry the whole
            // refused value.
            EXPECT_LT(logged.first().size(), 400);
        }
        // The same in every case, because the good item 3 comes last whether or not the one before
        // it was taken.
        EXPECT_EQ(next, "/feed?format=JSON&lastNotificationID=3");
        Log::stopCapture();
        Log::startCapture();
    }
}

TEST_F(FeedClientTest, AStoredIDOfTheWrongFormIsNotAskedFrom)
{
    server.setAnswers({{feed({})}});
    // Far beyond the 64 characters allowed for an item ID, so the client starts from 0 and logs
    // the refusal once.
    defaults->setValue(Value(QString(1000, 'x')), "ZNTVantoryPro1LastNotification");
    const auto client = make();
    EXPECT_EQ(client->lastShownNotificationID(), Value(0));
    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(server.requests().first().target, "/feed?format=JSON&lastNotificationID=0");
    EXPECT_EQ(logLines("stored last feed item ID").size(), 1);
}

struct HostileFeedCase {
    const char *name;
    FeedServer::Answer answer;
};

// A feed server that sends too much, trickles or hangs costs one failed poll: it is logged
// by its deadline, nothing is shown and the count stays.
TEST_F(FeedClientTest, OversizedTricklingAndHangingAnswersFailTheirPollByTheDeadline)
{
    // Just the first item's text grows, so the answer remains well-formed JSON and its size is the
    // one thing wrong with it.
    const QByteArray huge = feed(items(1, 3)).replace("Text 1", QByteArray(3 * 1024 * 1024, 'x'));
    // The undeclared case has no Content-Length, so the size must be judged by the bytes that
    // arrive. The trickling body is over 200 bytes, more than 10 s at 50 ms each; it must fail
    // although data keeps coming, so progress may not extend the deadline.
    const QList<HostileFeedCase> cases = {
        {"three megabytes", {huge}},
        {"three megabytes, undeclared", {huge, 200, false, 0, false}},
        {"one byte every 50 ms", {feed(items(1, 3)), 200, false, 50}},
        {"no answer", {"", 200, true}},
    };
    for (const HostileFeedCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.setAnswers({c.answer});
        // The last value is the 400 ms deadline for a poll; the 600 s interval keeps a second poll
        // from adding to the log.
        const auto client =
            ZNTVantoryNotificationManager::create({&http, &center, defaults.get(), 600s, 400ms});
        client->setUnreadCount(2);
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !logLines("Vantory: error trying to access feed URL").isEmpty(); }, 8000));
        EXPECT_EQ(client->unreadCount().toInt(), 2);
        EXPECT_TRUE(center.deliveredNotifications().isEmpty());
        // A failed poll must not leave its request behind in the shared HTTP client.
        EXPECT_EQ(http.pendingCount(), 0);
        Log::stopCapture();
        Log::startCapture();
    }
}

TEST_F(FeedClientTest, ClickingANoticeSelectsTheNewsTabOrOpensTheChecklist)
{
    server.setAnswers({{feed({item(1)})}});
    NotificationCounter selects("ZNTVantorySelectFeedTabRequestNotification");
    const auto client = make();
    ASSERT_TRUE(waitForRequests(1));
    settle();
    ASSERT_EQ(center.deliveredNotifications().size(), 1);
    center.activateDeliveredNotification(center.deliveredNotifications().first().serial);
    // A feed notice asks for the news tab through a notification and is then removed; no address
    // is opened.
    EXPECT_EQ(selects.count, 1);
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    EXPECT_TRUE(workspace->opened.isEmpty());

    client->postChecklistAvailableNotification(
        "https://shop.example/rw_common/plugins/vantorypro/checklist.php");
    // A file address still becomes a notice; the check on the kind of address comes with the
    // click, which removes the notice but opens nothing.
    client->postChecklistAvailableNotification("file:///etc/passwd");
    TestSupport::processEvents();
    ASSERT_EQ(center.deliveredNotifications().size(), 2);
    const UserNotification checklist = center.deliveredNotifications().first();
    EXPECT_EQ(checklist.title, ZNTVantory::bundle().localizedString("ChecklistAvailableTitle"));
    // A missing translation would give back the key itself, so being different from it shows that
    // the bundle has the text.
    EXPECT_NE(checklist.title, "ChecklistAvailableTitle");
    EXPECT_NE(checklist.informativeText, "ChecklistAvailableMessage");
    EXPECT_FALSE(checklist.hasActionButton);
    // With no identifier, one checklist notice does not replace another, which is why two are
    // listed above.
    EXPECT_TRUE(checklist.identifier.isEmpty());
    EXPECT_EQ(checklist.userInfo->string("type"), "ZNTVantoryChecklistAvailableNotification");

    for (const UserNotification &n : center.deliveredNotifications())
        center.activateDeliveredNotification(n.serial);
    // Only the web address is opened; the notices are gone either way.
    EXPECT_EQ(workspace->opened,
              QList<QUrl>{QUrl("https://shop.example/rw_common/plugins/vantorypro/checklist.php")});
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    EXPECT_EQ(selects.count, 1);

    // A page that was never exported has no address: no notice that would open nothing.
    client->postChecklistAvailableNotification("");
    TestSupport::processEvents();
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    EXPECT_EQ(logLines("checklist").size(), 1);
}

TEST_F(FeedClientTest, AFailedConnectionLogsTheAddressAndChangesNothing)
{
    // The server is given a port and then destroyed, which leaves an address where nothing
    // listens.
    quint16 closedPort = 0;
    {
        FeedServer gone;
        closedPort = gone.port();
    }
    const QString address = QStringLiteral("http://127.0.0.1:%1/feed").arg(closedPort);
    // Takes over from the fixture's bundle, so it must be installed before the client is created.
    FeedBundle closed(address);
    const auto client = make();
    client->setUnreadCount(2);
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return !logLines("Vantory: error trying to access").isEmpty(); }));
    const QString line = logLines("Vantory: error trying to access").first();
    EXPECT_TRUE(line.startsWith("Vantory: error trying to access feed URL " + address +
                                "?format=JSON&lastNotificationID=0: "))
        << line.toStdString();
    EXPECT_GT(line.size(), 60);
    EXPECT_EQ(client->unreadCount().toInt(), 2);
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
}

TEST_F(FeedClientTest, DestroyingAClientEndsOnlyItsOwnPolling)
{
    server.setAnswers({{feed({})}});
    auto older = make(100ms);
    auto newer = make(100ms);
    // The newest timer belongs to the client created last, so destroying the older client must
    // neither clear it nor stop it.
    QTimer *newest = ZNTVantoryNotificationManager::newestFeedTimer();
    ASSERT_TRUE(newest);
    older.reset();
    EXPECT_EQ(ZNTVantoryNotificationManager::newestFeedTimer(), newest);
    EXPECT_TRUE(newest->isActive());
    const int before = int(server.requests().size());
    ASSERT_TRUE(waitForRequests(before + 2));

    newer.reset();
    EXPECT_EQ(ZNTVantoryNotificationManager::newestFeedTimer(), nullptr);
    // Lets a request already under way be recorded before the count is taken; the 350 ms that
    // follow span three intervals of 100 ms, in which a live timer would have polled again.
    settle();
    const int after = int(server.requests().size());
    TestSupport::waitUntil([] { return false; }, 350);
    EXPECT_EQ(server.requests().size(), after);
}

// The plug-in gets its client from the registered factory; its first publish shows the
// checklist notice once.
TEST_F(FeedClientTest, EveryPlugInObjectGetsAClientThatShowsTheChecklistAfterTheFirstPublish)
{
    server.setAnswers({{feed({})}});
    auto shared = std::make_shared<UserNotificationCenter>();
    UserNotificationCenter::setDefaultUserNotificationCenter(shared);
    // Ownership moves to the process-wide standard defaults, which the registered factory's client
    // uses here; the fixture's pointer is empty from now on, so make() would pass null.
    std::shared_ptr<UserDefaults> sharedDefaults(std::move(defaults));
    UserDefaults::setStandard(sharedDefaults);
    registerServices();
    {
        const ZNTVantoryPtr plugin = ZNTVantory::init();
        // The factory is cleared once the plug-in exists. The client found below was therefore
        // made during init, and later tests do not inherit the factory.
        ZNTVantory::setNotificationManagerFactory({});
        const auto client =
            std::dynamic_pointer_cast<ZNTVantoryNotificationManager>(plugin->sharedNotificationManager());
        ASSERT_TRUE(client);
        ASSERT_TRUE(waitForRequests(1));
        EXPECT_EQ(server.requests().first().target, "/feed?format=JSON&lastNotificationID=0");

        plugin->setIsValidInstance(true);
        plugin->panels()->setValue(
            Dictionary::create(
                {{"settings",
                  Dictionary::create(
                      {{"general",
                        Dictionary::create({{"checklistURL", "https://shop.example/checklist.php"}})}})}}),
            "JSON");
        plugin->siteExportDidEnd(Notification{});
        // The second publish must add nothing. Checklist notices have no identifier, so a repeat
        // would be listed as a second notice instead of replacing the first.
        plugin->siteExportDidEnd(Notification{});
        TestSupport::processEvents();
        ASSERT_EQ(shared->deliveredNotifications().size(), 1);
        EXPECT_EQ(shared->deliveredNotifications().first().userInfo->string("checklistURL"),
                  "https://shop.example/checklist.php");
        // The client made itself the center's delegate, which is how clicks on its notices reach
        // it.
        EXPECT_EQ(shared->delegate(), client);
        plugin->unloadPluginOnDocumentClose();
    }
    // The plug-in and its client ended with the inner scope, so the process-wide center and
    // defaults can now be cleared for the tests that follow.
    UserNotificationCenter::setDefaultUserNotificationCenter({});
    UserDefaults::setStandard({});
}

} // namespace
