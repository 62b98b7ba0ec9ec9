/*
 * Runs the editor's news tab against a local feed server and checks its badge, its web page and
 * the record of what the author has seen. The fixture opens editors whose feed clients share one
 * notification centre and one defaults file, so news shown in one editor can affect the others.
 * Polls and page loads are asynchronous: a test sets the server's answers first, then opens
 * editors, then waits for a visible result before it checks anything. Later tests cover links that
 * lead away from the feed and feeds that are too large or too slow.
 */
#include "HostileSite.h"
#include "ServicesFixtures.h"
#include "TestSupport.h"

#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/Editor/ZNTVantoryEditorViews.h"
#include "Source/Editor/ZNTVantoryTabView.h"
#include "Source/Editor/ZNTVantoryTabViewItem.h"
#include "Source/Services/ZNTVantoryNotificationManager.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Platform/UserNotificationCenter.h"
#include "Platform/Widgets/WebView.h"

#include "ui_ZNTVantoryContentView.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Builds a feed with one item for each id from `from` to `to`, both included. A range that ends
// before it starts gives a feed without items, so feed(1, 0) stands for "nothing new".
QByteArray feed(int from, int to)
{
    QJsonArray items;
    for (int id = from; id <= to; ++id)
        items << QJsonObject{
            {"ID", id}, {"title", QStringLiteral("Tip %1").arg(id)}, {"informativeText", "Text"}};
    return QJsonDocument(QJsonObject{{"notifications", items},
                                     {"genericTitle", "News and tips"},
                                     {"genericInformativeText", "Several new tips are waiting."}})
        .toJson(QJsonDocument::Compact);
}

bool isBadgeRed(QRgb pixel)
{
    // Matches the exact colour only, so edge pixels blended with the background are not counted.
    return qRed(pixel) == 192 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

// QRect's bottom() and right() are the last row and column inside the area, hence the <= in both
// loops. The area must lie within the image, since QImage::pixel has no valid result outside it.
int redPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isBadgeRed(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Two documents, each with one shop page open in its editor; the plug-ins' feed clients talk
// to a local feed server, an in-process notification centre and defaults of their own.
class NewsTab : public ::testing::Test {
protected:
    NewsTab()
        : bundle(server.url().toString())
    {
        // Classes, views and value transformers are registered before openEditors creates the
        // first plug-in and asks it for its editor view.
        RWApplication::registerHostClasses();
        ZNTVantoryProduct::registerClass();
        ZNTVantory::registerPluginClass();
        registerEditorViews();
        registerEditorValueTransformers();
        Workspace::setShared(workspace);
        server.setNewsPage("<html><body><h1>News</h1></body></html>");
    }
    ~NewsTab() override
    {
        // Unloading comes first, while the HTTP client, notification centre and defaults still
        // exist: the feed clients were given plain pointers to them, and members are destroyed
        // only after this body. The factory is cleared next because it captures this fixture.
        for (const ZNTVantoryPtr &plugin : plugins)
            plugin->unloadPluginOnDocumentClose();
        ZNTVantory::setNotificationManagerFactory({});
        Workspace::setShared({});
    }

    // Opens `count` editors whose feed clients poll once (the timer does not come round).
    void openEditors(int count, std::chrono::milliseconds deadline = 60s)
    {
        // Set before the plug-ins are created, so that their feed clients come from here. The
        // deadline is captured by value and stays valid after this function returns.
        ZNTVantory::setNotificationManagerFactory(
            [this, deadline](ZNTVantory &) -> std::shared_ptr<ZNTVantoryFeedClient> {
                return ZNTVantoryNotificationManager::create({&http, &center, &defaults, 600s, deadline});
            });
        for (int i = 0; i < count; ++i) {
            const ZNTVantoryPtr plugin = ZNTVantory::init();
            auto document = std::make_shared<RWDocument>();
            auto page = std::make_shared<RWPage>(QStringLiteral("Shop"));
            page->setFolder(QStringLiteral("shop"));
            page->setPlugin(plugin);
            document->addPage(page);
            QWidget *view = plugin->userInteractionAndEditingView();
            view->resize(1100, 720);
            plugin->pluginWasSelected();
            // The three lists grow together, so one index names the plug-in, document and editor
            // of the same page. A second call appends, and the numbering goes on from the first.
            plugins << plugin;
            documents << document;
            editors << std::dynamic_pointer_cast<ZNTVantoryContentViewController>(
                plugin->contentViewController());
            EXPECT_TRUE(editors.last()->isEditorLoaded());
        }
    }
    // Usable only for plug-ins whose client came from the factory above; with another kind the
    // cast would give null.
    ZNTVantoryNotificationManager &client(int editor) const
    {
        return *std::dynamic_pointer_cast<ZNTVantoryNotificationManager>(
            plugins.at(editor)->sharedNotificationManager());
    }
    QString badge(int editor) const
    {
        return editors.at(editor)->ui()->panelTabView->itemWithIdentifier("newstips")->badgeString();
    }
    QStringList newsPageRequests() const
    {
        // Editors both poll the feed and load its page from the same server, so the page loads are
        // told apart by their format.
        QStringList targets;
        for (const FeedServer::Request &request : server.requests()) {
            if (request.target.contains("format=HTML"))
                targets << QString::fromUtf8(request.target);
        }
        return targets;
    }

    // The order of the members matters: the bundle is built from the server's address and the
    // defaults file lies in the temporary folder, so server and dir have to be constructed first
    // and destroyed last.
    FeedServer server;
    FeedBundle bundle;
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.ini")};
    HttpClient http;
    UserNotificationCenter center;
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    QList<ZNTVantoryPtr> plugins;
    QList<RWDocumentPtr> documents;
    QList<std::shared_ptr<ZNTVantoryContentViewController>> editors;
};

TEST_F(NewsTab, ShowsTheUnreadCountUntilTheTabIsShownAndThenKeepsTheLastSeenItem)
{
    // Both editors receive the same four items, and both count them as unread.
    server.setAnswers({{feed(1, 4)}});
    openEditors(2);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badge(0) == "4" && badge(1) == "4"; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return newsPageRequests().size() == 2; }));
    EXPECT_EQ(newsPageRequests(), QStringList(2, "/feed?format=HTML&lastNotificationID=0"));
    EXPECT_TRUE(editors[0]->newsTipsWebView()->page()->backgroundColor() == Qt::transparent);
    // The summary notice was delivered: both pages are out of date.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editors[0]->feedWebViewNeedsUpdate(); }));
    EXPECT_TRUE(editors[1]->feedWebViewNeedsUpdate());

    // The badge, as the author sees it.
    QTabBar *tabBar = editors[0]->ui()->panelTabView->tabBar();
    const QImage picture = tabBar->grab().toImage();
    picture.save(QDir(TestSupport::outputDirectory()).filePath("news-tab-badge.png"));
    const int newsIndex = editors[0]->ui()->panelTabView->indexOf(editors[0]->ui()->newstips);
    // Clipped to the picture because redPixels must not read outside it.
    const QRect newsTab = tabBar->tabRect(newsIndex).intersected(picture.rect());
    // A loose lower bound: it proves that the pill is painted without fixing its size or the shape
    // of the digit.
    EXPECT_GT(redPixels(picture, newsTab), 20);
    // All of it shows: the pill does not touch the bar's edges.
    const QRect inside = picture.rect().adjusted(1, 1, -1, -1);
    EXPECT_EQ(redPixels(picture, inside), redPixels(picture, picture.rect()));

    // The client whose notice went out last is the centre's delegate: only it advanced.
    const int shown = center.delegate().get() == &client(0) ? 0 : 1;
    const int other = 1 - shown;
    ASSERT_EQ(client(shown).lastNotificationID(), Value(4));

    // Another tab changes nothing.
    editors[shown]->selectTab("products");
    EXPECT_EQ(client(shown).unreadCount().toInt(), 4);
    EXPECT_EQ(badge(shown), "4");

    // Showing the tab clears the count and the badge and brings this editor's page up to date. The
    // other editor's page has not been shown and stays due for an update.
    editors[shown]->selectTab("newstips");
    EXPECT_EQ(client(shown).unreadCount().toInt(), 0);
    EXPECT_EQ(badge(shown), "");
    EXPECT_FALSE(editors[shown]->feedWebViewNeedsUpdate());
    EXPECT_TRUE(editors[other]->feedWebViewNeedsUpdate());
    // The page is reloaded from where it was loaded.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return newsPageRequests().size() == 3; }));
    // The reload still asks with id 0, although 4 is now stored as seen; an address built
    // afterwards, as checked below, carries 4.
    EXPECT_EQ(newsPageRequests().last(), "/feed?format=HTML&lastNotificationID=0");
    // What was delivered is seen, across launches.
    EXPECT_EQ(client(shown).lastShownNotificationID(), Value(4));
    // A second UserDefaults object on the same file sees what was really stored, not just what the
    // first one holds in memory.
    EXPECT_EQ(UserDefaults(dir.filePath("defaults.ini")).value("ZNTVantoryPro1LastNotification"), Value(4));
    EXPECT_EQ(client(shown).feedURLWithFormat("HTML").query(), "format=HTML&lastNotificationID=4");

    // Shown again without news: no reload.
    editors[shown]->selectTab("products");
    editors[shown]->selectTab("newstips");
    // The condition is never true, so this simply runs the event loop for 200 ms and gives an
    // unwanted reload time to arrive.
    TestSupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(newsPageRequests().size(), 3);
}

// Only the centre's delegate hears of deliveries; the news shown in the other editor marks them
// seen all the same, there and in every editor.
TEST_F(NewsTab, ShowingTheNewsInAnyEditorClearsEveryBadgeAndKeepsTheLastDeliveredItem)
{
    // The news came in before the second document was opened, whose client finds nothing new.
    server.setAnswers({{feed(1, 4)}});
    openEditors(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client(0).lastNotificationID() == Value(4); }));
    // Changed only after the first client has its four items, so the second client polls an empty
    // feed.
    server.setAnswers({{feed(1, 0)}});
    openEditors(1);
    // Two editors with one poll and one page load each make four requests. They are counted on
    // arrival, so the events are processed afterwards to let the answers reach the clients.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requests().size() >= 4; }));
    TestSupport::processEvents();
    const int delegate = 0;
    const int other = 1;
    // The second client delivered nothing and therefore did not take over as delegate.
    ASSERT_EQ(center.delegate().get(), &client(delegate));
    ASSERT_EQ(client(other).lastNotificationID(), Value(0));
    EXPECT_EQ(badge(delegate), "4");

    editors[other]->selectTab("newstips");
    EXPECT_EQ(badge(other), "");
    EXPECT_EQ(badge(delegate), "");
    EXPECT_EQ(client(delegate).unreadCount().toInt(), 0);
    // The editor that showed the news had a last id of 0 of its own, yet the stored id is the 4
    // that the other client delivered.
    EXPECT_EQ(UserDefaults(dir.filePath("defaults.ini")).value("ZNTVantoryPro1LastNotification"), Value(4));
    EXPECT_EQ(client(other).feedURLWithFormat("HTML").query(), "format=HTML&lastNotificationID=4");
    EXPECT_EQ(client(delegate).feedURLWithFormat("HTML").query(), "format=HTML&lastNotificationID=4");
}

// Every editor shows the news; the seen item stays the newest one delivered, even when an
// editor whose client had nothing delivered stores after the one that had.
TEST_F(NewsTab, ClickingAFeedNoticeSelectsTheNewsTabInEveryEditor)
{
    // One item with id 7 keeps count and id apart: the badge must read 1, while the stored id must
    // become 7.
    server.setAnswers({{feed(7, 7)}});
    openEditors(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client(0).lastNotificationID() == Value(7); }));
    server.setAnswers({{feed(1, 0)}});
    openEditors(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return server.requests().size() >= 4; }));
    TestSupport::processEvents();
    ASSERT_EQ(center.deliveredNotifications().size(), 1);
    EXPECT_EQ(editors[0]->selectedTabIdentifier(), "welcome");
    EXPECT_EQ(badge(0), "1");

    center.activateDeliveredNotification(center.deliveredNotifications().first().serial);
    EXPECT_EQ(editors[0]->selectedTabIdentifier(), "newstips");
    EXPECT_EQ(editors[1]->selectedTabIdentifier(), "newstips");
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    EXPECT_EQ(badge(0), "");
    EXPECT_EQ(badge(1), "");
    // Both editors showed the tab, and the second one's 0 must not replace the 7.
    EXPECT_EQ(UserDefaults(dir.filePath("defaults.ini")).value("ZNTVantoryPro1LastNotification"), Value(7));
}

// The tab shows the feed server's pages only; a link the author clicks to elsewhere opens in
// the desktop's browser, and a page's own attempts to leave go nowhere.
TEST_F(NewsTab, LinksToOtherPagesOpenInTheDesktopBrowserNotInTheTab)
{
    HostileSite hostile;
    const QByteArray elsewhere = hostile.page().toString().toUtf8();
    // Without a margin the three links fill bands of 40 pixels: "out" from 0 to 40, "own" from 40
    // to 80 and "blank" from 80 to 120. Clicks at 20, 60 and 100 therefore hit their middles. The
    // query added to each outside address shows which attempt it came from.
    server.setNewsPage(
        R"(<html><head><title>News</title></head><body style="margin:0; font-family: sans-serif">
        <a id="out" href=")" +
        elsewhere + R"(?clicked" style="display:block;height:40px">out</a>
        <a id="own" href="/feed?format=HTML&amp;page=2" style="display:block;height:40px">own</a>
        <a id="blank" target="_blank" href=")" +
        elsewhere + R"(?window"
           style="display:block;height:40px">new window</a>
        </body></html>)");
    server.setAnswers({{feed(1, 0)}});
    openEditors(1);
    QWidget *window = plugins[0]->userInteractionAndEditingView();
    window->show();
    editors[0]->selectTab("newstips");
    WebView *view = editors[0]->newsTipsWebView();
    // Qt WebEngine takes mouse input through an inner widget, the focus proxy, so clicks have to
    // wait until it exists.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->title() == "News" && view->focusProxy(); }, 10000));
    const QUrl home = view->url();
    TestSupport::waitUntil([] { return false; }, 500);
    window->grab().save(QDir(TestSupport::outputDirectory()).filePath("news-tab.png"));

    // The pauses let the page, which runs in a process of its own, handle the move, the press and
    // the release one after another.
    auto click = [&](int y) {
        QWidget *target = view->focusProxy();
        QTest::mouseMove(target, QPoint(20, y));
        TestSupport::waitUntil([] { return false; }, 100);
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(20, y));
        TestSupport::waitUntil([] { return false; }, 50);
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(20, y));
        TestSupport::waitUntil([] { return false; }, 300);
    };
    int refused = 0;
    QObject::connect(view, &WebView::refusedNavigation, view, [&refused] { ++refused; });

    // Before any click: the page's scripts and a dropped link are refused, and nothing opens.
    inPage(*view, QStringLiteral("window.location.href = '%1?script'; 1").arg(hostile.page().toString()));
    inPage(*view, QStringLiteral("window.open('%1?popup'); 1").arg(hostile.page().toString()));
    dropLink(*view, QUrl(hostile.page().toString() + "?dropped"));
    // Waits for the first refusal only; the pause after it leaves time for a late navigation or
    // window to show itself.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refused >= 1; }));
    TestSupport::waitUntil([] { return false; }, 500);
    EXPECT_EQ(view->url(), home);
    EXPECT_TRUE(workspace->opened.isEmpty());
    EXPECT_FALSE(hostile.visited());

    ASSERT_TRUE(waitUntilPainted(*view));
    click(20);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !workspace->opened.isEmpty(); }));
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl(hostile.page().toString() + "?clicked")});
    click(100);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return workspace->opened.size() == 2; }));
    EXPECT_EQ(workspace->opened.last(), QUrl(hostile.page().toString() + "?window"));
    EXPECT_EQ(view->url(), home);

    // The feed's own pages open in the tab.
    click(60);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->url().query().contains("page=2"); }));
    EXPECT_EQ(view->url().path(), "/feed");
    EXPECT_EQ(workspace->opened.size(), 2);
    EXPECT_FALSE(hostile.visited()) << "the other site's page was never shown in the tab";
}

struct HostileCase {
    const char *name;
    FeedServer::Answer answer;
};

// A hostile feed server costs one failed poll each: no badge, no notice, no page reload due.
TEST_F(NewsTab, OversizedTricklingAndHangingFeedsShowNothing)
{
    // The first feed is valid JSON followed by 3 MiB of spaces, so its size is the reason to
    // reject it. The second sends about 8 bytes within the 400 ms deadline, while its body of more
    // than 200 bytes would need over ten seconds. The third never answers.
    const QList<HostileCase> cases = {
        {"oversized", {feed(1, 3) + QByteArray(3 * 1024 * 1024, ' ')}},
        {"one byte every 50 ms", {feed(1, 3), 200, false, 50}},
        {"no answer", {"", 200, true}},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        Log::startCapture();
        server.setAnswers({c.answer});
        // A new editor is added for each case, so the checks below look at the last one.
        openEditors(1, 400ms);
        // The logged error marks the end of the poll. Without waiting for it, the checks for
        // "nothing shown" would pass before anything could have happened.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return !Log::capturedLines().filter("error trying to access feed URL").isEmpty(); }, 8000));
        Log::stopCapture();
        TestSupport::processEvents();
        EXPECT_EQ(badge(int(editors.size()) - 1), "");
        EXPECT_FALSE(editors.last()->feedWebViewNeedsUpdate());
        EXPECT_TRUE(center.deliveredNotifications().isEmpty());
    }
}

} // namespace
