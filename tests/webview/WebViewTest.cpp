/*
 * Drives a real WebView against small local HTTP servers and a temporary folder, and checks which
 * addresses it loads, refuses or hands to its owner. Most refusal tests build a HomeView, which
 * joins a page full of links to a HostileSite that records visits, so a leak shows up on the
 * receiving side and not just in the view's own state. Results arrive through the event loop: a
 * test acts, waits for a condition, and where it expects nothing to happen lets events run for a
 * fixed time before checking. Two tests first run an unguarded QWebEngineView as a control,
 * proving that the fixture can detect what the WebView is then expected to stop.
 */
#include "HostileSite.h"
#include "LocalHttpServer.h"
#include "TestSupport.h"

#include "Platform/Log.h"
#include "Platform/Widgets/WebEngineSandbox.h"
#include "Platform/Widgets/WebView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

namespace {

// Through the view's own evaluation.
QVariant evaluate(WebView &view, const QString &script)
{
    // The optional tells "no answer yet" from an answer that is an invalid QVariant. The view
    // gives the latter for a script it does not run, and callers check for it with isValid().
    std::optional<QVariant> result;
    view.evaluateJavaScript(script, [&result](const QVariant &value) { result = value; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 20000)) << script.toStdString();
    return result.value_or(QVariant());
}

// The view's own site: a page with links to the hostile one.
struct HomeSite {
    // The server lives as long as the site, so the view can still request its pages after the
    // first load.
    LocalHttpServer server;
    explicit HomeSite(const QUrl &hostile)
    {
        // The hostile address is written into the page once, so scripts in the tests read it back
        // from the link's href and need not know the server's port.
        const QByteArray to = hostile.toString().toUtf8();
        server.route("/home/",
                     "<!DOCTYPE html><html><body style='margin:0'>"
                     "<a id='link' href='" +
                         to +
                         "' style='display:block;height:40px'>hostile</a>"
                         "<a id='blank' target='_blank' href='" +
                         to +
                         "' style='display:block;height:40px'>new window</a>"
                         "<a id='mail' href='mailto:buyer@example.com' "
                         "style='display:block;height:40px'>mail</a>"
                         "<a id='inside' href='/home/other' style='display:block;height:40px'>inside</a>"
                         "<form id='form' action='" +
                         to +
                         "' method='post'><input name='q' value='1'></form>"
                         "</body></html>");
        server.route("/home/other", "<!DOCTYPE html><p id='other'>other</p>");
        // This address lies inside the allowed /home/ folder and only its target is foreign, so a
        // check made just on the first request would miss it.
        server.redirect("/home/away", to);
    }
    QUrl page(const QString &path = QStringLiteral("/home/")) const { return QUrl(server.address(path)); }
};

struct LoadWaiter {
    // Counts every end of a load since construction, successful or not. Waits are for the running
    // total: after a first waitFor(1), the next load is awaited with waitFor(2).
    int finished = 0;
    explicit LoadWaiter(WebView &view)
    {
        QObject::connect(view.page(), &QWebEnginePage::loadFinished, view.page(),
                         [this](bool) { ++finished; });
    }
    bool waitFor(int count, int timeoutMs = 20000)
    {
        return TestSupport::waitUntil([&] { return finished >= count; }, timeoutMs);
    }
};

// A view of the home site that hands clicked links to a list.
struct HomeView {
    // The order of these members matters: home is built from the hostile site's address, and loads
    // connects to the page of a view that must already exist.
    HostileSite hostile;
    HomeSite home{hostile.page()};
    WebView view;
    QList<QUrl> handedOver;
    QList<QUrl> refused;
    LoadWaiter loads{view};

    explicit HomeView(bool withLinkHandler = true)
    {
        // With no body margin, the four links of 40 pixels stack from the top and end at 160, so
        // they all lie inside the 300 pixels of height and can be clicked without scrolling.
        view.resize(400, 300);
        view.show();
        // Left empty when no handler is wanted; a clicked foreign link is then expected in refused
        // instead of handedOver.
        WebView::LinkHandler handler;
        if (withLinkHandler)
            handler = [this](const QUrl &url) { handedOver << url; };
        // The single entry is the folder /home/, which covers /home/other and /home/away too. It
        // has to be set before the load below, which depends on it.
        view.setAllowedPages({home.page()}, handler);
        QObject::connect(&view, &WebView::refusedNavigation, [this](const QUrl &url) { refused << url; });
        EXPECT_TRUE(view.loadURL(home.page()));
        // The first load is used up here, so a test starts on a finished page with both lists
        // empty.
        EXPECT_TRUE(loads.waitFor(1));
    }

    // A real click of the user's on the element.
    void click(const char *id)
    {
        // Asks the page for the element's place, so the click follows the layout. For "blank", the
        // second link, the box starts at y = 40 and the result is the point (5, 60).
        const QVariantList r =
            inPage(view, QStringLiteral("(function() { var r = document.getElementById('%1')"
                                        ".getBoundingClientRect();"
                                        " return [r.x + 5, r.y + r.height / 2]; })()")
                             .arg(QLatin1String(id)))
                .toList();
        clickAt(view, QPoint(r.value(0).toInt(), r.value(1).toInt()));
    }
};

} // namespace

TEST(WebView, ShowsAllowedPagesWithTheirStyleSheetAndScripts)
{
    LocalHttpServer site;
    site.route("/page", "<html><head></head><body><p id='p'>Hello</p></body></html>");
    WebView view;
    // 17 pixels is not a margin the engine would use by itself, so finding it later proves that
    // this sheet was applied.
    view.setUserStyleSheet("body { margin: 17px; }");
    const QUrl page(site.address("/page"));
    // The list can be set once. A second call returns false and adds nothing, so later code cannot
    // widen what the view may show.
    ASSERT_TRUE(view.setAllowedPages({page}));
    EXPECT_FALSE(view.setAllowedPages({QUrl("https://elsewhere.invalid/")})) << "fixed by the first call";
    EXPECT_FALSE(view.isAllowedPage(QUrl("https://elsewhere.invalid/")));

    // The values tell whether each load succeeded, and the size serves as a counter for the second
    // and third loads further down.
    QList<bool> loads;
    view.addLoadFinishedCallback(&view, [&](bool ok) { loads << ok; });
    ASSERT_TRUE(view.loadURL(page));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !loads.isEmpty(); }, 30000));
    EXPECT_TRUE(loads.first());
    EXPECT_EQ(evaluate(view, "document.getElementById('p').textContent").toString(), "Hello");
    // The result is the value of the script's last statement, here 1 + 2.
    EXPECT_EQ(evaluate(view, "var x = 1; x + 2").toInt(), 3);
    EXPECT_EQ(evaluate(view, "getComputedStyle(document.body).marginTop").toString(), "17px");

    // HTML handed over under the allowed address has that page's origin; without an address it
    // has none, and the view's scripts do not run in it.
    ASSERT_TRUE(view.loadHTMLString("<p id='q'>Handed</p>", page));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loads.size() == 2; }, 30000));
    EXPECT_EQ(evaluate(view, "location.origin + ' ' + document.getElementById('q').textContent").toString(),
              WebView::originOf(page) + " Handed");
    ASSERT_TRUE(view.loadHTMLString("<p id='q'>Empty</p>"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loads.size() == 3; }, 30000));
    EXPECT_FALSE(view.showsAllowedPage());
    // The script would yield 5 if it ran, so an invalid result means it did not. The title is then
    // read through inPage, a different route from the view's own evaluation, to confirm that the
    // script left no effect either.
    EXPECT_FALSE(evaluate(view, "document.title = 'ran'; 5").isValid());
    EXPECT_NE(inPage(view, "document.title").toString(), "ran");
    EXPECT_FALSE(view.loadHTMLString("<p>x</p>", QUrl("https://elsewhere.invalid/")));

    // Nothing a page stores outlives the process.
    EXPECT_TRUE(view.page()->profile()->isOffTheRecord());

    view.setDrawsBackground(false);
    EXPECT_EQ(view.page()->backgroundColor(), QColor(Qt::transparent));
}

TEST(WebView, AllowedPagesByOriginFolderAndPage)
{
    WebView view;
    // Four kinds of entry: a bare "/" allows the whole origin, a path ending in a slash allows
    // that folder, and another path allows one page whatever its query. A local file named by
    // itself allows nothing, not even itself, as the cases show.
    view.setAllowedPages({QUrl("https://site.example/"), QUrl("http://127.0.0.1:8080/docs/"),
                          QUrl("https://shop.example/feed.php?format=JSON"), QUrl("file:///etc/passwd")});
    struct Case {
        const char *url;
        bool allowed;
    };
    // Scheme, host and port must all match, so a subdomain or port 444 is refused. Paths are not
    // compared as plain prefixes: "/docs" without its slash is outside the folder "/docs/", and
    // "feed.php.evil" is not "feed.php", though "feed.php" with another query is still that page.
    const Case cases[] = {
        {"https://site.example", true},
        {"https://site.example/any/page?x=1#y", true},
        {"http://site.example/", false},
        {"https://site.example:444/", false},
        {"https://evil.site.example/", false},
        {"http://127.0.0.1:8080/docs/a.html", true},
        {"http://127.0.0.1:8080/docs", false},
        {"http://127.0.0.1:8080/other/", false},
        {"http://127.0.0.1:8081/docs/a.html", false},
        {"https://shop.example/feed.php?format=HTML&lastNotificationID=3", true},
        {"https://shop.example/feed.php.evil", false},
        {"https://shop.example/", false},
        {"file:///etc/passwd", false},
        {"data:text/html,hi", false},
        {"javascript:alert(1)", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(view.isAllowedPage(QUrl(c.url)), c.allowed) << c.url;
    // Origins are normalized so that they can be compared as text: scheme and host in lower case,
    // the default port 443 dropped, another port such as 8080 kept, and the brackets of an IPv6
    // host kept. An address without a host of its own gives the word "null", as location.origin
    // does in a script.
    EXPECT_EQ(WebView::originOf(QUrl("HTTPS://Site.Example:443/x")), "https://site.example");
    EXPECT_EQ(WebView::originOf(QUrl("http://[::1]:8080/")), "http://[::1]:8080");
    EXPECT_EQ(WebView::originOf(QUrl("data:text/html,x")), "null");
}

TEST(WebView, HostileFixtureReportsWhatItSeesWhereNothingStopsIt)
{
    // The check on the fixture itself: in an unguarded view the page loads and reports.
    HostileSite hostile;
    QWebEngineView plain;
    bool loaded = false;
    QObject::connect(&plain, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    plain.load(hostile.page());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }, 30000));
    // The fixture sends its reports after the page has loaded, so loadFinished alone is not enough
    // to wait for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hostile.reports().size() >= 2; }, 10000));
    EXPECT_TRUE(hostile.reports().first().startsWith("loaded bridge=undefined qt=undefined"));
    // Shows that a value given to the page's initialize function comes back to the server. Without
    // this, a test finding no secret there would prove nothing.
    plain.page()->runJavaScript("initialize({secretKey: 'S3CRET'})");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hostile.received("S3CRET"); }, 10000));
}

TEST(WebView, RefusesEveryWayToAnotherPage)
{
    // Each attempt gets a fresh HomeView and needs only to start the navigation; the loop below
    // makes the same checks for all of them.
    struct Case {
        const char *name;
        std::function<void(HomeView &)> attempt;
    };
    const Case cases[] = {
        {"the program's load", [](HomeView &h) { EXPECT_FALSE(h.view.loadURL(h.hostile.page())); }},
        {"a script",
         [](HomeView &h) { inPage(h.view, "location.href = document.getElementById('link').href; 1"); }},
        {"a script's click on a link",
         [](HomeView &h) { inPage(h.view, "document.getElementById('link').click(); 1"); }},
        {"window.open",
         [](HomeView &h) { inPage(h.view, "String(window.open(document.getElementById('link').href))"); }},
        {"a script's click on a new-window link",
         [](HomeView &h) { inPage(h.view, "document.getElementById('blank').click(); 1"); }},
        {"a form", [](HomeView &h) { inPage(h.view, "document.getElementById('form').submit(); 1"); }},
        {"a meta refresh",
         [](HomeView &h) {
             // A delay of 0 makes the refresh due at once, well inside the time the loop waits.
             inPage(h.view, "var m = document.createElement('meta'); m.httpEquiv = 'refresh';"
                            " m.content = '0; url=' + document.getElementById('link').href;"
                            " document.head.appendChild(m); 1");
         }},
        {"a frame",
         [](HomeView &h) {
             // A frame would leave the view's own address unchanged, so here only the hostile
             // site's record of visits can reveal a leak.
             inPage(h.view, "var f = document.createElement('iframe');"
                            " f.src = document.getElementById('link').href; document.body.appendChild(f); 1");
         }},
        {"a redirect", [](HomeView &h) { inPage(h.view, "location.href = '/home/away'; 1"); }},
        {"a download",
         [](HomeView &h) {
             // The download attribute asks the engine to save the target instead of showing it, so
             // this request too could reach the hostile site without changing the view's address.
             inPage(h.view, "var a = document.createElement('a'); a.download = 'file.txt';"
                            " a.href = document.getElementById('link').href; document.body.appendChild(a);"
                            " a.click(); 1");
         }},
        {"a dropped link", [](HomeView &h) { dropLink(h.view, h.hostile.page()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so a visit or a handed-over link cannot be left from the case
        // before.
        HomeView h;
        const QUrl home = h.view.url();
        c.attempt(h);
        // Long enough for a page the view let through to load and report.
        TestSupport::runEventsFor(700);
        TestSupport::processEvents();
        EXPECT_FALSE(h.hostile.visited());
        // A handler is installed in these views. That it stays uncalled shows that a script's
        // navigation is dropped and not passed on as if the user had chosen it.
        EXPECT_TRUE(h.handedOver.isEmpty()) << "no click of the user's";
        EXPECT_EQ(h.view.url().adjusted(QUrl::RemoveFragment), home);
    }
}

TEST(WebView, LinksTheUserClicksToOtherPagesGoToTheHandler)
{
    {
        HomeView h;
        h.click("link");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !h.handedOver.isEmpty(); }, 10000));
        h.click("blank");
        // Waiting after each click, before making the next, keeps the order of the list fixed for
        // the comparison below.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return h.handedOver.size() == 2; }, 10000));
        h.click("mail");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return h.handedOver.size() == 3; }, 10000));
        EXPECT_EQ(h.handedOver,
                  (QList<QUrl>{h.hostile.page(), h.hostile.page(), QUrl("mailto:buyer@example.com")}));
        // A wrongly started load would need time to reach the server, so the checks for "not
        // visited" come after a pause.
        TestSupport::runEventsFor(300);
        EXPECT_FALSE(h.hostile.visited());
        EXPECT_EQ(h.view.url(), h.home.page());

        // A link to an allowed page stays in the view.
        h.click("inside");
        EXPECT_TRUE(
            TestSupport::waitUntil([&] { return h.view.url() == h.home.page("/home/other"); }, 10000));
        // Still the three links from before: a navigation inside the allowed folder does not
        // involve the handler.
        EXPECT_EQ(h.handedOver.size(), 3);
    }
    {
        // One click gives the page one address to hand over, however many its scripts ask for.
        HomeView h;
        // One real click on "inside" sets off seven requests: three window.open calls, three
        // clicked links, and a change of location one second later. The query strings differ, so
        // the seven are distinct addresses and merging equal ones would not be enough to pass.
        inPage(h.view, "document.getElementById('inside').addEventListener('click', function (event) {"
                       " event.preventDefault(); var to = document.getElementById('link').href;"
                       " for (var i = 0; i < 3; ++i) { window.open(to + '?window' + i);"
                       "  var a = document.createElement('a'); a.href = to + '?link' + i;"
                       "  document.body.appendChild(a); a.click(); }"
                       " setTimeout(function () { location.href = to + '?later'; }, 1000); }); 1");
        h.click("inside");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !h.handedOver.isEmpty(); }, 10000));
        // Longer than the script's timer of 1000 ms, so the late request has been made by the time
        // the handed-over links are counted.
        TestSupport::runEventsFor(2000);
        // On failure the message shows the second address, whose query tells which of the script's
        // requests got through.
        EXPECT_EQ(h.handedOver.size(), 1) << h.handedOver.value(1).toString().toStdString();
        EXPECT_FALSE(h.hostile.visited());
        EXPECT_EQ(h.view.url(), h.home.page());
    }
    {
        // The standard menu's "open in a new window" on a link is the user's choice as well.
        HomeView h;
        const QVariantList r = inPage(h.view, "(function() { var r = document.getElementById('link')"
                                              ".getBoundingClientRect(); return [r.x + 5, r.y + 5]; })()")
                                   .toList();
        const QPoint at(r.value(0).toInt(), r.value(1).toInt());
        ASSERT_TRUE(waitUntilPainted(h.view));
        // The engine draws and takes input in a child widget that is the view's focus proxy. QTest
        // delivers events straight to the widget it is given, so events sent to the outer view
        // would miss the page.
        QWidget *target = h.view.focusProxy() ? h.view.focusProxy() : &h.view;
        QTest::mouseMove(target, at);
        // The menu opens on the press, and the release goes to the menu.
        QTest::mousePress(target, Qt::RightButton, {}, at);
        QMenu *menu = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; },
            10000));
        // pageAction returns the same QAction that the standard menu lists, so finding it there
        // proves that the user is really offered it.
        QAction *newWindow = h.view.pageAction(QWebEnginePage::OpenLinkInNewWindow);
        ASSERT_TRUE(menu->actions().contains(newWindow));
        // The point lies outside the menu, so the release chooses no entry; the action is
        // triggered explicitly below.
        QTest::mouseRelease(menu, Qt::RightButton, {}, QPoint(-5, -5));
        menu->close();
        newWindow->trigger();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !h.handedOver.isEmpty(); }, 10000));
        EXPECT_EQ(h.handedOver, QList<QUrl>{h.hostile.page()});
    }
    {
        // Without a handler the same click is reported by refusedNavigation, and the view stays
        // where it was.
        HomeView h(false);
        h.click("link");
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !h.refused.isEmpty(); }, 10000));
        TestSupport::runEventsFor(300);
        EXPECT_FALSE(h.hostile.visited());
        EXPECT_EQ(h.view.url(), h.home.page());
    }
}

TEST(WebView, ScriptObjectReachesOnlyDocumentsOfItsOriginAndOnlyItsOperations)
{
    // Two servers on different ports are two origins, although both run on this machine.
    LocalHttpServer a;
    LocalHttpServer b;
    a.route("/a", "<!DOCTYPE html><p>a</p>");
    b.route("/b", "<!DOCTYPE html><p>b</p>");
    const QUrl pageA(a.address("/a"));
    const QUrl pageB(b.address("/b"));
    WebView view;
    view.setAllowedPages({pageA, pageB});
    // An object can be offered only to an origin already in the allowed list, so setAllowedPages
    // has to come first.
    EXPECT_FALSE(view.setScriptObject("windowController", QUrl("https://elsewhere.invalid/"), {}));
    QList<QVariantList> enabled;
    // The object is a list of named functions. Each takes the script's arguments as a
    // QVariantList, and its return value goes back to the page through a promise.
    ASSERT_TRUE(view.setScriptObject("windowController", pageA,
                                     {{"enableUseSelectedFilesButton", [&](const QVariantList &arguments) {
                                           enabled << arguments;
                                           return QVariant(QStringLiteral("done"));
                                       }}}));
    QStringList refused;
    QObject::connect(&view, &WebView::refusedScriptCall, [&](const QString &name) { refused << name; });
    QList<QUrl> started;
    // The hook has to be in place before the first load, since the whole list of starts is
    // compared at the end.
    view.setPageStartHook(&view, [&](const QUrl &url) { started << url; });
    LoadWaiter loads(view);

    ASSERT_TRUE(view.loadURL(pageA));
    ASSERT_TRUE(loads.waitFor(1));
    EXPECT_EQ(inPage(view, "Object.getOwnPropertyNames(windowController).join(',')").toString(),
              "enableUseSelectedFilesButton");
    // The page must not see the means by which calls travel, nor the members every QObject has; a
    // leak of either would turn one of the four words into something else.
    EXPECT_EQ(inPage(view, "typeof qt + ' ' + typeof QWebChannel + ' ' + typeof windowController.deleteLater"
                           " + ' ' + typeof windowController.objectName")
                  .toString(),
              "undefined undefined undefined undefined");
    inPage(
        view,
        "windowController.enableUseSelectedFilesButton('a', 2).then(function (r) { window.answer = r; }); 1");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !enabled.isEmpty(); }, 20000));
    EXPECT_EQ(enabled.first(), QVariantList({"a", 2}));
    // The promise settles some time after the C++ function has run, so the answer is polled for
    // and not read once.
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return inPage(view, "window.answer").toString() == "done"; }, 10000));
    // The object cannot be replaced, nor a member added.
    EXPECT_EQ(
        inPage(view, "windowController = 1; windowController.x = 1; typeof windowController.x").toString(),
        "undefined");

    // The page's own way round the functions reaches only the allow-list.
    Log::startCapture();
    // Sends the event by which calls leave the page directly, skipping the functions the object
    // offers. None of the four names was registered, so each must give one refusal and one line in
    // the log.
    inPage(view, "['deleteLater', 'destroyed', 'objectName', 'call'].forEach(function (name) {"
                 " document.dispatchEvent(new CustomEvent('vantory-bridge-call',"
                 " { detail: JSON.stringify({ id: 99, name: name, args: [] }) })); }); 1");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refused.size() == 4; }, 20000));
    EXPECT_EQ(Log::capturedLines().filter("Vantory: refused script call '").size(), 4);
    Log::stopCapture();
    EXPECT_EQ(refused, (QStringList{"deleteLater", "destroyed", "objectName", "call"}));
    inPage(view, "windowController.enableUseSelectedFilesButton(); 1");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return enabled.size() == 2; }, 20000))
        << "the bridge still works";

    // Another allowed origin: no object, and its events reach nothing.
    ASSERT_TRUE(view.loadURL(pageB));
    ASSERT_TRUE(loads.waitFor(2));
    EXPECT_EQ(inPage(view, "typeof windowController + ' ' + typeof qt").toString(), "undefined undefined");
    // This time the name is a registered one, so it is the origin alone that must stop the call.
    // There is no signal to wait for, hence the fixed pause before the count is checked.
    inPage(view,
           "document.dispatchEvent(new CustomEvent('vantory-bridge-call',"
           " { detail: JSON.stringify({ id: 1, name: 'enableUseSelectedFilesButton', args: [] }) })); 1");
    EXPECT_EQ(evaluate(view, "location.origin").toString(), WebView::originOf(pageB))
        << "its scripts still run";
    TestSupport::runEventsFor(300);
    EXPECT_EQ(enabled.size(), 2);

    // Its own origin again: a new load gets it again; each load was started once.
    ASSERT_TRUE(view.loadURL(pageA));
    ASSERT_TRUE(loads.waitFor(3));
    // Both are moves within the same document. They must neither remove the object nor call the
    // start hook, so the list below has three entries and not five.
    inPage(view, "history.pushState({}, '', '/a#moved'); location.hash = 'x'; 1");
    TestSupport::runEventsFor(300);
    EXPECT_EQ(inPage(view, "typeof windowController").toString(), "object");
    EXPECT_EQ(started, (QList<QUrl>{pageA, pageB, pageA}));
}

namespace {

// Every message of the program's Qt log while it lives, passed on as well.
struct MessageCapture {
    // Static because Qt takes a plain function pointer as handler, so the lambda cannot capture an
    // object. It also means that only one capture may be alive at a time.
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
    MessageCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
                lines << message;
                // Forwarding keeps the messages visible in the test's own output while they are
                // being collected.
                if (previous)
                    previous(type, context, message);
            });
    }
    // Puts back the handler found at construction, so that later tests log as before.
    ~MessageCapture() { qInstallMessageHandler(previous); }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;
    static bool contains(const QString &text)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString &line) { return line.contains(text); });
    }
};

} // namespace

TEST(WebView, APagesConsoleNeverReachesTheProgramsLog)
{
    // A page's own messages, and the engine's about a request the page made (a signed request
    // blocked for its origin names the whole address).
    HostileSite elsewhere;
    LocalHttpServer site;
    site.route("/page", "<!DOCTYPE html><p>page</p>");
    // window.done becomes true only when the fetch is rejected. If the request were allowed, the
    // wait for it below would time out and the test would fail, instead of passing without the
    // engine's message ever having been provoked.
    const QString script = QStringLiteral("console.error('page says SECRETKEY'); window.done = false;"
                                          " fetch('%1?X-Amz-Credential=ACCESSKEY').then(function () {},"
                                          " function () { window.done = true; }); 1")
                               .arg(elsewhere.page().toString());
    MessageCapture capture;
    {
        // Where nothing stops them, both reach the log.
        QWebEngineView plain;
        bool loaded = false;
        QObject::connect(&plain, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
        plain.load(QUrl(site.address("/page")));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }, 30000));
        inPage(plain, script);
        // Both words must be seen here, or their absence later could simply mean that the engine
        // no longer logs such messages.
        ASSERT_TRUE(TestSupport::waitUntil(
            [] { return MessageCapture::contains("SECRETKEY") && MessageCapture::contains("ACCESSKEY"); },
            20000));
    }
    // The control run has just filled the list with both words, so it is emptied before the
    // WebView's turn.
    MessageCapture::lines.clear();
    WebView view;
    view.setAllowedPages({QUrl(site.address("/"))});
    LoadWaiter loads(view);
    ASSERT_TRUE(view.loadURL(QUrl(site.address("/page"))));
    ASSERT_TRUE(loads.waitFor(1));
    inPage(view, script);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inPage(view, "window.done").toBool(); }, 20000));
    // The rejection can be seen in the page before its message has reached this process, so events
    // run a little longer before the log is searched.
    TestSupport::runEventsFor(500);
    EXPECT_FALSE(MessageCapture::contains("SECRETKEY")) << MessageCapture::lines.join('\n').toStdString();
    EXPECT_FALSE(MessageCapture::contains("ACCESSKEY")) << MessageCapture::lines.join('\n').toStdString();
}

TEST(WebView, ShowsWhyItsPageProcessEndedUntilTheNextLoad)
{
    LocalHttpServer site;
    site.route("/page", "<!DOCTYPE html><p>page</p>");
    WebView view;
    view.resize(480, 200);
    view.show();
    view.setAllowedPages({QUrl(site.address("/"))});
    LoadWaiter loads(view);
    ASSERT_TRUE(view.loadURL(QUrl(site.address("/page"))));
    ASSERT_TRUE(loads.waitFor(1));
    EXPECT_TRUE(view.failureReason().isEmpty());

    Log::startCapture();
    const qint64 pid = view.page()->renderProcessPid();
    // Has to stop the test before the kill: with 0 the signal would go to the test's own process
    // group, and with a negative number to other processes.
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    // The engine learns of the death of its process through the event loop, so the reason is not
    // there right after the signal.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.failureReason().isEmpty(); }, 20000));
    EXPECT_EQ(Log::capturedLines().filter("Vantory: The page's process was killed").size(), 1);
    Log::stopCapture();
    EXPECT_TRUE(view.failureReason().contains("killed")) << view.failureReason().toStdString();
    auto *label = view.findChild<QLabel *>("webViewFailure");
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isVisible());
    // The label must cover the whole view, so that nothing of the dead page shows beside the
    // explanation.
    EXPECT_EQ(label->geometry(), view.rect());
    view.grab().save(TestSupport::outputDirectory() + "/webview-page-process-ended.png");

    // Loading again needs no new view: the engine starts another process, the reason is cleared,
    // and the script below gets its answer from the new page.
    ASSERT_TRUE(view.loadURL(QUrl(site.address("/page"))));
    ASSERT_TRUE(loads.waitFor(2));
    EXPECT_TRUE(view.failureReason().isEmpty());
    EXPECT_EQ(evaluate(view, "document.querySelector('p').textContent").toString(), "page");
}

TEST(WebEngineSandbox, StaysOnWhereverTheEngineCanKeepIt)
{
    struct Case {
        bool offByUser;
        bool root;
        bool userNamespaces;
        bool sandboxed;
    };
    // The sandbox stays on only in the first case: not switched off by the user, not root, and
    // user namespaces available. Any one of the three is enough to turn it off, as the next three
    // cases show one by one.
    const Case cases[] = {
        {false, false, true, true}, {false, true, true, false},  {false, false, false, false},
        {true, false, true, false}, {false, true, false, false},
    };
    for (const Case &c : cases) {
        // The facts are passed in as arguments, so every case can be tried whatever machine or
        // account runs the test.
        const WebEngineSandbox::Decision decision =
            WebEngineSandbox::decide(c.offByUser, c.root, c.userNamespaces);
        EXPECT_EQ(decision.sandboxed, c.sandboxed) << c.offByUser << c.root << c.userNamespaces;
        // A reason is given exactly when the sandbox is off.
        EXPECT_EQ(decision.reason.isEmpty(), c.sandboxed);
    }
}

TEST(WebView, ALocalFolderAllowsItsOwnFilesAndHandsOverItsPHPPages)
{
    QTemporaryDir temp;
    const QString site = temp.filePath("site");
    // An ASSERT that fails leaves only this lambda, and it can be used here because the lambda
    // returns nothing.
    auto write = [](const QString &path, const QByteArray &data) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    QByteArray png;
    {
        // The width of 4 is what the page reports later as naturalWidth for an image that loaded;
        // an image that was blocked reports 0.
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    write(site + "/pic.png", png);
    write(temp.filePath("outside.png"), png);
    // The name "site2" begins with "site", so a comparison of paths as plain text, without the
    // closing slash, would wrongly let this file in.
    write(temp.filePath("site2/x.html"), "<p>sibling</p>");
    write(site + "/shop/index.php", "<p id='shop'>shop</p>");
    write(site + "/a/index.html", "<!DOCTYPE html><img id='in' src='../pic.png'><img id='out' src='" +
                                      QUrl::fromLocalFile(temp.filePath("outside.png")).toEncoded() +
                                      "'><img id='link' src='../link.png'>");
    // The link lies inside the folder but leads out of it, so its path alone looks allowed.
    ASSERT_TRUE(QFile::link(temp.filePath("outside.png"), site + "/link.png"));

    WebView view;
    view.setAllowedPages({QUrl::fromLocalFile(site + "/")});
    // The decision goes by where a path really ends: the symbolic link and the path with ".." both
    // lead to outside.png and are refused. A file that does not exist is refused too, even though
    // its path is inside the folder.
    const struct {
        QString path;
        bool allowed;
    } cases[] = {
        {site + "/a/index.html", true},        {site + "/shop/index.php", true},
        {site + "/link.png", false},           {temp.filePath("site2/x.html"), false},
        {temp.filePath("outside.png"), false}, {site + "/a/../../outside.png", false},
        {site + "/missing.html", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(view.isAllowedPage(QUrl::fromLocalFile(c.path)), c.allowed) << c.path.toStdString();

    LoadWaiter loads(view);
    ASSERT_TRUE(view.loadURL(QUrl::fromLocalFile(site + "/a/index.html")));
    ASSERT_TRUE(loads.waitFor(1));
    EXPECT_EQ(evaluate(view, "document.getElementById('in').naturalWidth").toInt(), 4);
    // The same limits hold for what a page embeds: the picture outside and the link to it stay
    // empty, although the page itself was allowed to load.
    EXPECT_EQ(evaluate(view, "document.getElementById('out').naturalWidth").toInt(), 0);
    EXPECT_EQ(evaluate(view, "document.getElementById('link').naturalWidth").toInt(), 0);

    // A PHP page is not loaded (the engine would offer a download) but handed to the owner.
    QList<QUrl> requested;
    QObject::connect(&view, &WebView::localPageRequested, &view, [&](const QUrl &url) { requested << url; });
    // From site/a/ this leads to site/shop/index.php, which isAllowedPage accepts above. Being
    // allowed therefore does not mean being loaded: the address goes to localPageRequested, and
    // the view stays on its page.
    view.page()->runJavaScript("location.href = '../shop/index.php'");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !requested.isEmpty(); }));
    EXPECT_EQ(requested.first(), QUrl::fromLocalFile(site + "/shop/index.php"));
    EXPECT_TRUE(view.url().toLocalFile().endsWith("/a/index.html"));
}
