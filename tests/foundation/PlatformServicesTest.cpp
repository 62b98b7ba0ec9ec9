// Bundle, notification centre, queues, user defaults, workspace and alerts.

#include "FoundationFixtures.h"
#include "TestSupport.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

TEST(BundleTest, FindsResourcesByNameTypeAndFolderOnly)
{
    FixtureBundle bundle({}, {});
    bundle.writeResource(QStringLiteral("Templates/content.php"), "<?php");
    bundle.writeResource(QStringLiteral("Glimra.png"), "png");
    const Bundle &b = Bundle::pluginBundle();
    EXPECT_TRUE(
        b.pathForResource("content", "php", "Templates").endsWith("/Resources/Templates/content.php"));
    EXPECT_TRUE(b.pathForResource("Glimra", "png").endsWith("/Resources/Glimra.png"));
    EXPECT_TRUE(b.pathForImageResource("Glimra").endsWith("/Resources/Glimra.png"));
    EXPECT_TRUE(b.pathForResource("content", "php").isEmpty()) << "wrong folder";
    EXPECT_TRUE(b.pathForResource("missing", "php", "Templates").isEmpty());
    // From Templates, ../Info.json would lead to the Info.json that the fixture has written into
    // Resources. The file exists, so the empty answer comes from refusing the step upwards and not
    // from a failed search.
    EXPECT_TRUE(b.pathForResource("../Info", "json", "Templates").isEmpty()) << "no way out of the folder";
    EXPECT_TRUE(b.pathForResource("Info", "json", "..").isEmpty());
}

TEST(BundleTest, ReadsInformationKeysAndLocalizedStringsWithTheKeyAsFallback)
{
    FixtureBundle bundle({{"CFBundleShortVersionString", "2.1"}, {"ZNTExportVersion", 3}},
                         {{"PluginName", "Shop"}, {"Empty", ""}});
    const Bundle &b = Bundle::pluginBundle();
    EXPECT_EQ(b.objectForInfoDictionaryKey("CFBundleShortVersionString"), Value("2.1"));
    EXPECT_EQ(b.objectForInfoDictionaryKey("ZNTExportVersion").toInt(), 3);
    EXPECT_TRUE(b.objectForInfoDictionaryKey("Missing").isNull());
    EXPECT_EQ(b.localizedString("PluginName"), "Shop");
    EXPECT_EQ(b.localizedString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(b.localizedString("NoSuchKey", "Default"), "Default");
    EXPECT_EQ(b.localizedString("Empty"), "") << "a present empty text is a text";
}

TEST(BundleTest, DamagedStringTableIsLoggedAndKeysStandForThemselves)
{
    FixtureBundle bundle({}, {});
    bundle.writeResource(QStringLiteral("Localizable.json"), "{ not json");
    // writeResource has already reloaded the bundle, yet the error line is caught here: the table
    // is read at the lookup, and capture has to start before that.
    Log::startCapture();
    EXPECT_EQ(Bundle::pluginBundle().localizedString("PluginName"), "PluginName");
    const QStringList lines = Log::capturedLines();
    Log::stopCapture();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().startsWith("Vantory: error reading ")) << lines.first().toStdString();
}

TEST(BundleTest, RealBundleCarriesTheInformationKeysAndTheFont)
{
    // No fixture is alive here, so the plug-in bundle is the real one; that relies on every
    // FixtureBundle having reset the path in its destructor.
    const Bundle &b = Bundle::pluginBundle();
    for (const char *key : {"CFBundleShortVersionString", "CFBundleVersion", "CFBundleIconFile",
                            "ZNTExportVersion", "ZNTFeedURL"})
        EXPECT_FALSE(b.objectForInfoDictionaryKey(key).toString().isEmpty()) << key;
    EXPECT_FALSE(b.pathForResource("FontAwesome", "ttf", "Fonts").isEmpty());
    EXPECT_FALSE(
        b.pathForImageResource(b.objectForInfoDictionaryKey("CFBundleIconFile").toString()).isEmpty());
}

// A journal of our own: the entry carries the line whole, newline and all, length-prefixed.
TEST(LogTest, LinesGoToTheJournalWhereOneListens)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("journal"));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy leaves out the closing zero byte; the zeroed structure supplies it.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);

    // Kept so that the lines of later tests go where they went before.
    const QString systemJournal = Log::journalSocket();
    Log::setJournalSocket(QString::fromLocal8Bit(path));
    Log::write(QStringLiteral("Vantory: two\nlines é"));
    Log::setJournalSocket({});
    Log::write(QStringLiteral("not sent"));
    Log::setJournalSocket(systemJournal);

    char buffer[512];
    // Both reads return at once, so the missing second entry gives -1 and does not hang the test.
    // The second read uses the upper half of the buffer, because the 75 bytes of the first entry
    // are still needed below.
    const ssize_t size = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    const ssize_t more = ::recv(fd, buffer + 256, 256, MSG_DONTWAIT);
    ::close(fd);
    ASSERT_GT(size, 0);
    EXPECT_LT(more, 0) << "one entry only";
    const QByteArray entry(buffer, int(size));
    const QByteArray message = QStringLiteral("Vantory: two\nlines é").toUtf8();
    QByteArray expected = "PRIORITY=3\nSYSLOG_IDENTIFIER=vantory\nMESSAGE\n";
    // The journal's form for a text with a newline: name, newline, length as eight bytes with the
    // lowest first, text, newline. The text has 21 bytes, as é takes two in UTF-8, so the length
    // is 21 followed by seven zero bytes. A single char is enough only for such short texts.
    expected += char(message.size());
    expected += QByteArray(7, '\0');
    expected += message + '\n';
    EXPECT_EQ(entry, expected);
}

TEST(NotificationCenterTest, DeliversByNameAndSenderAndForgetsRemovedObservers)
{
    NotificationCenter center;
    // Each counter plays two parts: its address identifies the observer and its value counts the
    // calls.
    int a = 0, b = 0;
    int sender1 = 0, sender2 = 0;
    QStringList infos;
    center.addObserver(&a, "Change", [&](const Notification &n) {
        ++a;
        infos << n.userInfo->string("what");
    });
    center.addObserver(&a, "Other", [&](const Notification &) { ++a; });
    // The sender given last is a filter: b hears sender1 only, while a has none and hears both.
    center.addObserver(
        &b, "Change", [&](const Notification &) { ++b; }, &sender1);

    center.postNotification("Change", &sender1, Dictionary::create({{"what", "one"}}));
    center.postNotification("Change", &sender2, Dictionary::create({{"what", "two"}}));
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1) << "observes only its sender";
    EXPECT_EQ(infos, QStringList({"one", "two"}));

    center.removeObserver(&a);
    center.postNotification("Change", &sender1, Dictionary::create());
    center.postNotification("Other");
    EXPECT_EQ(a, 2) << "removed for all names";
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(center.isObserving(&a));
    EXPECT_TRUE(center.isObserving(&b, "Change"));
}

TEST(NotificationCenterTest, ObserverRemovedWhileANotificationIsDeliveredIsNotCalled)
{
    NotificationCenter center;
    int first = 0, second = 0;
    // first is registered first and so called first; its handler removes second while the same
    // post is under way. The centre must therefore check before each call whether an observer is
    // still there.
    center.addObserver(&first, "N", [&](const Notification &) {
        ++first;
        center.removeObserver(&second);
    });
    center.addObserver(&second, "N", [&](const Notification &) { ++second; });
    center.postNotification("N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(DispatchTest, MainQueueRunsLaterAndInOrder)
{
    QStringList ran;
    Dispatch::mainQueue().async([&] { ran << "a"; });
    Dispatch::mainQueue().async([&] { ran << "b"; });
    EXPECT_TRUE(ran.isEmpty()) << "not in the calling turn";
    // Waiting runs the event loop, and only then do the queued blocks get their turn.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ran.size() == 2; }));
    EXPECT_EQ(ran, QStringList({"a", "b"}));
}

TEST(DispatchTest, GlobalQueueWorkHopsSynchronouslyToTheMainThread)
{
    // These flags cross threads and are atomic. order and seenAfterHop are plain: the worker waits
    // while the main thread sets order, and seenAfterHop is written before done and read after
    // done has been seen.
    std::atomic<bool> done = false;
    std::atomic<bool> ranOnMain = false;
    std::atomic<bool> workerOffMain = false;
    int order = 0;
    int seenAfterHop = -1;
    Dispatch::globalQueue(Dispatch::Priority::Low).async([&] {
        workerOffMain = !Dispatch::isMainThread();
        Dispatch::syncOnMain([&] {
            ranOnMain = Dispatch::isMainThread();
            order = 1;
        });
        seenAfterHop = order; // the hop has finished when syncOnMain returns
        done = true;
    });
    // The main thread has to process events while it waits, or syncOnMain would have nobody to run
    // its block and the worker would never finish.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done.load(); }));
    EXPECT_TRUE(workerOffMain);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(seenAfterHop, 1);
}

TEST(DispatchTest, SyncOnMainFromTheMainThreadRunsAtOnce)
{
    bool ran = false;
    // Queueing the block and waiting for it would lock up here, since the waiting thread is the
    // one that should run it; so it is called directly.
    Dispatch::syncOnMain([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(UserDefaultsTest, ValuesComeBackWithTheirTypes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    const QDateTime when = QDateTime::fromString("2026-05-01T10:20:30Z", Qt::ISODate);
    {
        // This object ends with the block, so the values checked afterwards come from the file and
        // not from its memory.
        UserDefaults defaults(file);
        defaults.setValue(QString("text"), "last");
        defaults.setValue(42, "count");
        defaults.setValue(true, "flag");
        defaults.setValue(2.5, "ratio");
        defaults.setValue(when, "date");
        defaults.setValue(Array::create({1, "two"}), "list");
        defaults.setValue(QString("gone"), "removed");
        // Setting a null value takes the key out, so contains is false later on.
        defaults.setValue(Value(), "removed");
        defaults.synchronize();
    }
    UserDefaults reopened(file);
    EXPECT_EQ(reopened.value("last").type(), Value::Type::String);
    EXPECT_EQ(reopened.value("count").type(), Value::Type::Integer);
    EXPECT_EQ(reopened.value("count").toInt(), 42);
    EXPECT_EQ(reopened.value("flag").type(), Value::Type::Bool);
    EXPECT_DOUBLE_EQ(reopened.value("ratio").toDouble(), 2.5);
    EXPECT_EQ(reopened.value("date").toDate(), when);
    EXPECT_EQ(reopened.value("list"), Value(Array::create({1, "two"})));
    EXPECT_FALSE(reopened.contains("removed"));
    EXPECT_TRUE(reopened.value("missing").isNull());
}

// The desktop's MIME handlers: a user's mimeapps.list wins over the installed entries' cache,
// and entries that are not installed are passed over.
TEST(WorkspaceTest, FindsTheDefaultApplicationOfAURLScheme)
{
    QTemporaryDir home;
    QDir root(home.path());
    root.mkpath("config");
    root.mkpath("data/applications");
    auto write = [&](const QString &path, const QByteArray &text) {
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("data/applications/preview.desktop", "[Desktop Entry]\nName=Preview\n");
    write("data/applications/viewer.desktop", "[Desktop Entry]\nName=Viewer\n");
    // The cache names viewer for both schemes, the user's list names gone and then preview for one
    // of them. gone has no entry file and is passed over, so corvanepreview gives preview; other
    // is not in the user's list and falls back to viewer.
    write(
        "data/applications/mimeinfo.cache",
        "[MIME "
        "Cache]\nx-scheme-handler/corvanepreview=viewer.desktop;\nx-scheme-handler/other=viewer.desktop;\n");
    write("config/mimeapps.list",
          "[Default Applications]\nx-scheme-handler/corvanepreview=gone.desktop;preview.desktop;\n");

    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME"),
                     oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath("data").toUtf8());
    // Points at a folder that does not exist, so the applications installed on the machine cannot
    // affect the result.
    qputenv("XDG_DATA_DIRS", root.filePath("none").toUtf8());
    Workspace workspace;
    // All three lookups are made while the variables point at the test folders; the checks wait
    // until the old values are back.
    const QString preview = workspace.applicationForURL(QUrl("corvanepreview://installtest"));
    const QString other = workspace.applicationForURL(QUrl("other://x"));
    const QString unknown = workspace.applicationForURL(QUrl("nohandler://x"));
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_DATA_DIRS", oldDirs);

    EXPECT_EQ(preview, "preview.desktop");
    EXPECT_EQ(other, "viewer.desktop");
    EXPECT_EQ(unknown, "");
}

TEST(AlertTest, ScriptedPresenterAnswersInOrderAndRecordsLocalizedTexts)
{
    FixtureBundle bundle({}, {{"TitleKey", "A title"}, {"MessageKey", "A message"}});
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope(presenter);
    // Only one answer is queued. The first alert takes it, and the second falls back to the first
    // button.
    presenter->answerNext(Alert::SecondButtonReturn);
    EXPECT_EQ(Alert::localized("TitleKey", "MessageKey").runModal(), Alert::SecondButtonReturn);
    EXPECT_EQ(Alert::localized("TitleKey", "Missing").runModal(), Alert::FirstButtonReturn);
    ASSERT_EQ(presenter->shownAlerts().size(), 2);
    EXPECT_EQ(presenter->shownAlerts().at(0).title, "A title");
    EXPECT_EQ(presenter->shownAlerts().at(0).message, "A message");
    EXPECT_EQ(presenter->shownAlerts().at(1).message, "Missing");
}

TEST(AlertTest, WithoutPresenterTheAlertIsLogged)
{
    // With no presenter nobody can answer, so runModal logs title and message and returns the
    // first button's code. Callers must be content with that choice when no one is asked.
    AlertPresenterScope scope(nullptr);
    Log::startCapture();
    Alert alert;
    alert.title = "Title";
    alert.message = "Message";
    EXPECT_EQ(alert.runModal(), Alert::FirstButtonReturn);
    EXPECT_EQ(Log::capturedLines(), QStringList({"Vantory: Title: Message"}));
    Log::stopCapture();
}

} // namespace
