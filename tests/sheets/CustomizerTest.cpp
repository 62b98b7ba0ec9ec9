#include "HostileSite.h"
#include "LocalHttpServer.h"
#include "RecordingWorkspace.h"
#include "SheetTestSupport.h"
#include "TestSupport.h"

#include "Platform/Workspace.h"
#include "Source/Services/ZNTVantoryCustomizerWindowController.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace SheetTestSupport;

namespace {

// Taken from the system's jQuery package. Tests that need a working page skip when the file is
// absent.
const char *const JQueryPath = "/usr/share/javascript/jquery/jquery.min.js";

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to check for itself.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plug-in's bundle with the customizer address pointed at `address`, for one test.
struct CustomizerBundle {
    // Removes the copied files when it is destroyed, which happens after the destructor body below
    // has run.
    QTemporaryDir dir;
    // Builds the whole copy first and switches the bundle path last. The other keys of Info.json
    // are kept and just the address is replaced, so the sheet sees the plug-in's real settings
    // otherwise.
    explicit CustomizerBundle(const QString &address)
    {
        // Has to be read before setPluginBundlePath below, while the plug-in's own bundle is still
        // the current one.
        const QString from = ZNTVantory::bundle().resourcePath();
        const QString to = dir.path() + QStringLiteral("/Resources");
        QDir().mkpath(to);
        QJsonObject info = QJsonDocument::fromJson(readFile(from + QStringLiteral("/Info.json"))).object();
        info.insert(ZNTVantoryCustomizerWindowController::CustomizerURLKey, address);
        QFile infoFile(to + QStringLiteral("/Info.json"));
        if (infoFile.open(QIODevice::WriteOnly))
            infoFile.write(QJsonDocument(info).toJson());
        for (const char *name : {"Localizable.json", "customizer.css"})
            QFile::copy(from + QLatin1Char('/') + QLatin1String(name),
                        to + QLatin1Char('/') + QLatin1String(name));
        Bundle::setPluginBundlePath(dir.path());
    }
    // Runs before `dir` is destroyed, so the bundle path stops naming the directory before the
    // directory goes away.
    ~CustomizerBundle() { Bundle::setPluginBundlePath(QString()); }
    // The bundle path is shared state. A copy's destructor would reset it while the first object
    // was still in use.
    CustomizerBundle(const CustomizerBundle &) = delete;
    CustomizerBundle &operator=(const CustomizerBundle &) = delete;
};

// The fixture page and jQuery served on 127.0.0.1.
struct CustomizerSite {
    LocalHttpServer server;
    CustomizerSite()
    {
        server.route("/customizer", readFile(QStringLiteral(SHEETS_FIXTURES "/customizer.html")));
        server.route("/jquery.js", readFile(QLatin1String(JQueryPath)), "text/javascript");
    }
    QString address() const { return server.address(QStringLiteral("/customizer")); }
    // How often the page itself was asked for.
    int pageRequests() const
    {
        int count = 0;
        // Compares the whole target, so the request for /jquery.js does not count as a page load.
        for (const RecordedRequest &request : server.requests())
            count += request.target == "/customizer";
        return count;
    }
};

// Turns the asynchronous script call into a blocking one by running events until the callback has
// stored a value. After 10 seconds without an answer it records a test failure and returns an
// invalid QVariant.
QVariant evaluate(WebView *view, const QString &script)
{
    // The optional tells "no answer yet" from a script that answered with null or undefined, which
    // also arrives as an invalid QVariant.
    std::optional<QVariant> result;
    view->evaluateJavaScript(script, [&result](const QVariant &value) { result = value; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 10000)) << script.toStdString();
    return result.value_or(QVariant());
}

bool haveJQuery()
{
    return QFile::exists(QLatin1String(JQueryPath));
}

} // namespace

TEST(Customizer, LoadsTheConfiguredPageUnderItsStyleSheetAndEnablesGetCSSOnceLoaded)
{
    if (!haveJQuery())
        GTEST_SKIP() << "jQuery (libjs-jquery) is not installed";
    CustomizerSite site;
    CustomizerBundle bundle(site.address());
    // Built directly instead of through showCustomizer, as this test looks at loading alone and
    // needs no presenter.
    ZNTVantoryCustomizerWindowController sheet(ZNTVantory::init(),
                                               ZNTVantoryCustomizerWindowController::WindowNibName);
    sheet.window();
    // No events have run since window(), so the load cannot have finished and the button must
    // still be off.
    EXPECT_FALSE(sheet.getCSSButton()->isEnabled());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet.getCSSButton()->isEnabled(); }, 20000));

    EXPECT_EQ(sheet.webView()->url(), QUrl(site.address()));
    // Read through the bundle in force, which is the temporary copy, so both sides of the
    // comparison come from the same file.
    const QString css =
        QString::fromUtf8(readFile(ZNTVantory::bundle().pathForResource("customizer", "css")));
    // Without this check a missing file would pass: a script that finds no such element also
    // yields an empty string.
    ASSERT_FALSE(css.isEmpty());
    EXPECT_EQ(evaluate(sheet.webView(), "document.getElementById('vantory-user-style-sheet').textContent")
                  .toString(),
              css);
}

TEST(Customizer, PageThatFailsToLoadLeavesGetCSSDisabled)
{
    // Listening on port 0 makes the system pick a free port. The probe closes at the end of its
    // block, so a connection to that port is then refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    CustomizerBundle bundle(QStringLiteral("http://127.0.0.1:%1/customizer").arg(port));
    ZNTVantoryCustomizerWindowController sheet(ZNTVantory::init(),
                                               ZNTVantoryCustomizerWindowController::WindowNibName);
    sheet.window();
    std::optional<bool> loaded;
    // Registered before any events run, so the end of the load cannot slip past it.
    sheet.webView()->addLoadFinishedCallback(&sheet, [&loaded](bool ok) { loaded = ok; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded.has_value(); }, 20000));
    EXPECT_FALSE(*loaded);
    // Lets work still queued at the end of the load run, so the button is checked after the sheet
    // has had its chance to react.
    TestSupport::processEvents();
    EXPECT_FALSE(sheet.getCSSButton()->isEnabled());
}

TEST(Customizer, GetCSSTakesThePagesCSSWithTheMinifyChoiceAndKeepsThePageBetweenShowings)
{
    if (!haveJQuery())
        GTEST_SKIP() << "jQuery (libjs-jquery) is not installed";
    CustomizerSite site;
    CustomizerBundle bundle(site.address());
    ScriptedPresenterScope scope;
    ZNTVantoryPtr plugin = ZNTVantory::init();
    // Null at first, then set by showCustomizer. The later passes hand the same field in again.
    QPointer<ZNTVantoryCustomizerWindowController> field;
    QStringList replaced;
    auto replaceCSS = [&replaced](const QString &css) { replaced.append(css); };

    struct Case {
        Qt::CheckState minify;
        QString css;
        bool minified;
    };
    // The page returns its compact text when its minify input is on. A partly checked box counts
    // as on, so the third case expects the same text as the first.
    const Case cases[] = {
        {Qt::Checked, QStringLiteral(".uk-button{color:#fff}"), true},
        {Qt::Unchecked, QStringLiteral(".uk-button {\n    color: #fff;\n}\n"), false},
        {Qt::PartiallyChecked, QStringLiteral(".uk-button{color:#fff}"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.minify));
        auto *sheet = ZNTVantoryCustomizerWindowController::showCustomizer(field, plugin, replaceCSS);
        ASSERT_EQ(sheet, field.data());
        // From the second pass on this shows that a new showing drops the CSS taken in the one
        // before.
        EXPECT_TRUE(sheet->cssString().isEmpty());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->getCSSButton()->isEnabled(); }, 20000));
        EXPECT_TRUE(sheet->getCSSButton()->isEnabled());
        sheet->minifyCSSButton()->setTristate(true);
        sheet->minifyCSSButton()->setCheckState(c.minify);
        // Codes pile up over the showings, so the wait is for the list to grow. In the third pass
        // it holds 2 codes before the click and the wait ends at 3.
        const qsizetype ended = scope.presenter.endedCodes().size();
        sheet->getCSSButton()->click();
        ASSERT_TRUE(
            TestSupport::waitUntil([&] { return scope.presenter.endedCodes().size() > ended; }, 10000));
        // Code 1 marks a showing that took CSS; closing without it gives 0.
        EXPECT_EQ(scope.presenter.endedCodes().last(), 1);
        EXPECT_EQ(sheet->cssString(), c.css);
        // value() yields an empty string when nothing was replaced, so the check fails instead of
        // reading outside the list.
        EXPECT_EQ(replaced.value(replaced.size() - 1), c.css);
        // The minify input was set before the click reached the page.
        EXPECT_EQ(evaluate(sheet->webView(), "window.clicks[window.clicks.length - 1]").toBool(), c.minified);
    }
    // One page load for all showings: the page kept its own state.
    EXPECT_EQ(evaluate(field->webView(), "window.clicks.length").toInt(), 3);
    // The click count above could not have reached 3 in a reloaded page, and the server confirms
    // that just one load took place.
    EXPECT_EQ(site.pageRequests(), 1);
    // A QPointer does not own its object. The sheet is deleted here while the presenter, bundle
    // and server still exist.
    delete field.data();
}

TEST(Customizer, EmptyCSSLeavesTheSheetOpenUntilAnotherTryOrCancel)
{
    if (!haveJQuery())
        GTEST_SKIP() << "jQuery (libjs-jquery) is not installed";
    CustomizerSite site;
    CustomizerBundle bundle(site.address());
    ScriptedPresenterScope scope;
    QPointer<ZNTVantoryCustomizerWindowController> field;
    QStringList replaced;
    auto replaceCSS = [&replaced](const QString &css) { replaced.append(css); };
    auto *sheet = ZNTVantoryCustomizerWindowController::showCustomizer(field, ZNTVantory::init(), replaceCSS);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->getCSSButton()->isEnabled(); }, 20000));
    // In this mode the fixture page yields no CSS when clicked. The mode is set to 'now' further
    // down.
    evaluate(sheet->webView(), "window.mode = 'never'");

    // cssTaken is emitted even when the CSS is empty. It is the signal to wait for here, since the
    // sheet stays open and no ended code appears.
    std::optional<QString> taken;
    QObject::connect(sheet, &ZNTVantoryCustomizerWindowController::cssTaken,
                     [&taken](const QString &css) { taken = css; });
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Cleared so that the second attempt waits for its own signal and does not accept the
        // first one's.
        taken.reset();
        sheet->getCSSButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return taken.has_value(); }, 10000));
        EXPECT_TRUE(taken->isEmpty());
        EXPECT_TRUE(sheet->cssString().isEmpty());
        EXPECT_TRUE(scope.presenter.isOpen(sheet));
        // Every press repeats the steps, the click included.
        EXPECT_EQ(evaluate(sheet->webView(), "window.clicks.length").toInt(), attempt);
    }
    // Hiding counts as cancelling: code 0, and the replace callback is not called.
    sheet->hideWindow();
    EXPECT_EQ(scope.presenter.endedCodes(), QList<int>{0});
    EXPECT_TRUE(replaced.isEmpty());

    // A second showing can still take the CSS.
    ZNTVantoryCustomizerWindowController::showCustomizer(field, ZNTVantory::init(), replaceCSS);
    // No wait for the button is needed, because the page stayed loaded while the sheet was hidden.
    evaluate(sheet->webView(), "window.mode = 'now'");
    sheet->getCSSButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return scope.presenter.endedCodes().size() == 2; }, 10000));
    EXPECT_EQ(scope.presenter.endedCodes().last(), 1);
    // One entry in total: neither empty attempt nor the cancelled showing reached the callback.
    EXPECT_EQ(replaced, QStringList{QStringLiteral(".uk-button {\n    color: #fff;\n}\n")});
    delete field.data();
}

TEST(Customizer, OpenInBrowserOpensTheConfiguredAddressAndEndsWithZero)
{
    auto workspace = std::make_shared<RecordingWorkspace>();
    Workspace::setShared(workspace);
    // Nothing has to answer at this address, since opening it in the browser depends on the
    // setting and not on a loaded page.
    CustomizerBundle bundle(QStringLiteral("http://127.0.0.1:9/customizer"));
    ScriptedPresenterScope scope;
    QPointer<ZNTVantoryCustomizerWindowController> field;
    bool replaced = false;
    auto *sheet = ZNTVantoryCustomizerWindowController::showCustomizer(
        field, ZNTVantory::init(), [&replaced](const QString &) { replaced = true; });
    sheet->openInBrowser();
    // Put back straight after the call under test. The local shared pointer keeps the recorder
    // alive for the checks below.
    Workspace::setShared(nullptr);
    EXPECT_EQ(workspace->opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/customizer"))});
    EXPECT_EQ(scope.presenter.endedCodes(), QList<int>{0});
    EXPECT_FALSE(replaced);
    delete field.data();
}

TEST(Customizer, AHostilePageReachedFromTheCustomizerIsNeverShown)
{
    if (!haveJQuery())
        GTEST_SKIP() << "jQuery (libjs-jquery) is not installed";
    auto workspace = std::make_shared<RecordingWorkspace>();
    Workspace::setShared(workspace);
    // One way of leaving the customizer page. A link the user clicks goes to the browser, while
    // script navigation, new windows and drops are simply refused.
    struct Case {
        const char *name;
        std::function<void(WebView &, const QUrl &)> attempt;
        bool handedToBrowser;
    };
    const Case cases[] = {
        {"navigation",
         [](WebView &view, const QUrl &hostile) {
             inPage(view, QStringLiteral("location.href = '%1'; 1").arg(hostile.toString()));
         },
         false},
        {"window.open",
         [](WebView &view, const QUrl &hostile) {
             // window.open returns a window object or null; String() makes either into a value the
             // script can hand back.
             inPage(view, QStringLiteral("String(window.open('%1'))").arg(hostile.toString()));
         },
         false},
        {"a dropped link", [](WebView &view, const QUrl &hostile) { dropLink(view, hostile); }, false},
        {"a link the author clicks",
         [](WebView &view, const QUrl &hostile) {
             // Fixes the link to the top left corner at 100 by 40 pixels, so the click at (10, 10)
             // lands on it whatever else the page shows.
             inPage(view, QStringLiteral("var a = document.createElement('a'); a.id = 'away'; a.href = '%1';"
                                         " a.textContent = 'away'; a.style = 'position:fixed;left:0;top:0;"
                                         "width:100px;height:40px;display:block;background:#fff';"
                                         " document.body.appendChild(a); 1")
                              .arg(hostile.toString()));
             clickAt(view, QPoint(10, 10));
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, so addresses from the previous one have to go
        // first.
        workspace->opened.clear();
        HostileSite hostile;
        CustomizerSite site;
        CustomizerBundle bundle(site.address());
        ScriptedPresenterScope scope;
        QPointer<ZNTVantoryCustomizerWindowController> field;
        QStringList replaced;
        auto *sheet = ZNTVantoryCustomizerWindowController::showCustomizer(
            field, ZNTVantory::init(), [&replaced](const QString &css) { replaced << css; });
        // The sheet is given a size and shown so that the view has an area in which drops and
        // clicks can land.
        sheet->resize(700, 500);
        sheet->show();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->getCSSButton()->isEnabled(); }, 20000));

        c.attempt(*sheet->webView(), hostile.page());
        // Just the clicked link leaves something to wait for. A refused attempt gives no sign, so
        // those cases rely on the fixed delay below.
        if (c.handedToBrowser) {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !workspace->opened.isEmpty(); }, 20000));
        }
        // Long enough for a page the view let through to load and report.
        TestSupport::runEventsFor(700);
        EXPECT_FALSE(hostile.visited()) << hostile.reports().join('\n').toStdString();
        EXPECT_EQ(sheet->webView()->url(), QUrl(site.address()));
        // Compares the whole list, so the clicked link must be opened exactly once and the other
        // attempts not at all.
        EXPECT_EQ(workspace->opened, c.handedToBrowser ? QList<QUrl>{hostile.page()} : QList<QUrl>{});
        EXPECT_TRUE(sheet->getCSSButton()->isEnabled());

        // The customizer's own page still gives its CSS.
        sheet->getCSSButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !replaced.isEmpty(); }, 10000));
        EXPECT_EQ(replaced, QStringList{QStringLiteral(".uk-button {\n    color: #fff;\n}\n")});
        delete field.data();
    }
    Workspace::setShared(nullptr);
}

TEST(Customizer, APageWhoseProcessEndedLoadsAgainAtTheNextShowing)
{
    if (!haveJQuery())
        GTEST_SKIP() << "jQuery (libjs-jquery) is not installed";
    CustomizerSite site;
    CustomizerBundle bundle(site.address());
    ScriptedPresenterScope scope;
    QPointer<ZNTVantoryCustomizerWindowController> field;
    // The replace callback is left empty because this test takes no CSS.
    auto *sheet = ZNTVantoryCustomizerWindowController::showCustomizer(field, ZNTVantory::init(), {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->getCSSButton()->isEnabled(); }, 20000));
    ASSERT_EQ(site.pageRequests(), 1);

    ::kill(static_cast<pid_t>(sheet->webView()->page()->renderProcessPid()), SIGKILL);
    // The end of the process is noticed asynchronously. Hiding the sheet earlier could show it
    // again before the view knew its page was gone.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->webView()->failureReason().isEmpty(); }, 20000));
    sheet->hideWindow();
    ZNTVantoryCustomizerWindowController::showCustomizer(field, ZNTVantory::init(), {});
    // A second request at the server proves a real reload, not just a cleared error.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return site.pageRequests() == 2; }, 20000));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->webView()->failureReason().isEmpty(); }, 20000));
    // The request arrives before the page's scripts have run, so this polls until jQuery has
    // defined $.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return evaluate(sheet->webView(), "typeof $").toString() == "function"; }, 20000));
    delete field.data();
}
