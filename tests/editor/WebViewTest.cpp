/*
 * Drives one real WebView through a page load, script evaluation and the object that scripts see
 * as windowController. The object, the style sheet and the load callback are set before the page
 * is loaded, and each script then waits for its answer through evaluate. A later part calls the
 * bridge directly and shows that an unlisted name is reported by a signal and does not reach the
 * C++ handler.
 */
#include "TestSupport.h"

#include "Platform/Log.h"
#include "Platform/Widgets/WebView.h"

#include <gtest/gtest.h>

namespace {

// Evaluates the script and waits for its result.
QVariant evaluate(WebView &view, const QString &script)
{
    QVariant result;
    bool done = false;
    // The answer comes through a callback, so events have to run until done is set. After 30
    // seconds without one the test fails and an invalid QVariant is returned.
    view.evaluateJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return done; }, 30000)) << script.toStdString();
    return result;
}

} // namespace

TEST(WebView, LoadsPagesRunsScriptsAndExposesOnlyAllowedOperations)
{
    WebView view;
    view.resize(320, 200);
    QList<QVariantList> enabled;
    view.setScriptObject("windowController",
                         {{"enableUseSelectedFilesButton", [&](const QVariantList &arguments) {
                               enabled << arguments;
                               return QVariant(true);
                           }}});
    view.setUserStyleSheet("body { margin: 17px; }");
    QList<bool> loads;
    view.addLoadFinishedCallback(&view, [&](bool ok) { loads << ok; });

    view.loadHTMLString("<html><head></head><body><p id='p'>Hello</p></body></html>");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !loads.isEmpty(); }, 30000));
    EXPECT_TRUE(loads.first());

    EXPECT_EQ(evaluate(view, "document.getElementById('p').textContent").toString(), "Hello");
    EXPECT_EQ(evaluate(view, "1 + 2").toInt(), 3);
    // The page sets no margin of its own, so 17px can only come from the user style sheet.
    EXPECT_EQ(evaluate(view, "getComputedStyle(document.body).marginTop").toString(), "17px");

    // Allowed: reaches the handler with its arguments. Anything else: not even a function.
    evaluate(view, "windowController.enableUseSelectedFilesButton('a', 2); true");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !enabled.isEmpty(); }, 30000));
    EXPECT_EQ(enabled.first(), QVariantList({"a", 2}));
    EXPECT_EQ(evaluate(view, "typeof windowController.deleteEverything").toString(), "undefined");
    EXPECT_EQ(evaluate(view, "Object.keys(windowController).join(',')").toString(),
              "enableUseSelectedFilesButton");

    // A call around the allow-list through the channel itself is refused.
    QStringList refused;
    QObject::connect(&view, &WebView::refusedScriptCall, [&](const QString &name) { refused << name; });
    Log::startCapture();
    evaluate(view, "new QWebChannel(qt.webChannelTransport, function(c) {"
                   " c.objects.vantoryBridge.call('deleteEverything', []); }); true");
    // The channel calls its function later, when the script has already answered true, so the
    // refusal is waited for separately.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !refused.isEmpty(); }, 30000));
    Log::stopCapture();
    EXPECT_EQ(refused, QStringList{"deleteEverything"});
    EXPECT_EQ(enabled.size(), 1);

    view.setDrawsBackground(false);
    EXPECT_EQ(view.page()->backgroundColor(), QColor(Qt::transparent));
}
