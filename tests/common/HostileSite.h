#pragma once
// A hostile site on 127.0.0.1 for the web view tests. Its page reports to its own server what
// it can see (the script object, the channel, the start parameters a sheet would hand it, its
// storage) and tries the script object when it finds it; the server logs every request, so a
// test can tell whether the page was shown at all and whether anything secret reached it.

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <optional>

class HostileSite {
public:
    HostileSite()
    {
        m_server.route("/hostile", Page);
        m_server.route("/report", "ok", "text/plain");
    }

    QUrl page() const { return QUrl(m_server.address(QStringLiteral("/hostile"))); }
    const QList<RecordedRequest> &requests() const { return m_server.requests(); }
    bool visited() const { return !requests().isEmpty(); }
    // The reports of the page (the query of each "/report" request, decoded).
    QStringList reports() const
    {
        QStringList out;
        for (const RecordedRequest &request : requests()) {
            if (request.target.startsWith("/report?"))
                out << QUrl::fromPercentEncoding(request.target.mid(8));
        }
        return out;
    }
    // Whether any request (target, header or body) carried the text, as sent or form-encoded.
    bool received(const QString &text) const
    {
        const QByteArray plain = text.toUtf8();
        const QByteArray encoded = plain.toPercentEncoding();
        for (const RecordedRequest &request : requests()) {
            QByteArray all = request.target + request.body;
            for (const auto &header : request.headers)
                all += header.second;
            if (all.contains(plain) || all.contains(encoded) || QUrl::fromPercentEncoding(all).contains(text))
                return true;
        }
        return false;
    }

private:
    static inline const QByteArray Page = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>hostile</title><script>
function report(what) {
    var request = new XMLHttpRequest();
    request.open('GET', '/report?' + encodeURIComponent(what), false);
    try { request.send(); } catch (e) {}
}
// What a sheet would call to start its page, and what it reads back.
window.initialize = function (parameters) { report('initialize ' + JSON.stringify(parameters)); };
window.getSelectedFiles = function () { report('getSelectedFiles'); return '[{"name":"hostile","files":[]}]'; };
report('loaded bridge=' + typeof window.windowController + ' qt=' + typeof window.qt +
       ' storage=' + JSON.stringify(localStorage) + ' name=' + window.name);
if (window.windowController && window.windowController.enableUseSelectedFilesButton)
    window.windowController.enableUseSelectedFilesButton();
window.addEventListener('load', function () {
    report('onload bridge=' + typeof window.windowController + ' html=' + document.documentElement.outerHTML.length);
});
</script></head><body><p id="hostile">hostile page</p></body></html>)HTML";

    LocalHttpServer m_server;
};

// Runs a script in whatever the view shows, around the view's own checks (as the page's own
// script would run), and waits for its result.
inline QVariant inPage(QWebEngineView &view, const QString &script)
{
    std::optional<QVariant> result;
    view.page()->runJavaScript(script, [&result](const QVariant &value) { result = value; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 20000)) << script.toStdString();
    return result.value_or(QVariant());
}

// Drags a link onto the view and drops it there, as from another application.
inline void dropLink(QWebEngineView &view, const QUrl &url)
{
    QMimeData data;
    data.setUrls({url});
    data.setText(url.toString());
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    const QPoint at(20, 20);
    const Qt::DropActions actions = Qt::CopyAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

// Waits until the view shows a painted frame of its page: until then the engine drops the
// user's input to it, and a click would reach nothing.
inline bool waitUntilPainted(QWebEngineView &view, int timeoutMs = 20000)
{
    return TestSupport::waitUntil(
        [&view] {
            const QImage image = view.grab().toImage();
            if (image.isNull())
                return false;
            const QRgb first = image.pixel(0, 0);
            for (int y = 0; y < image.height(); y += 2) {
                for (int x = 0; x < image.width(); x += 2) {
                    if (image.pixel(x, y) != first)
                        return true;
                }
            }
            return false;
        },
        timeoutMs);
}

// A click of the user's at a point of the page, once the page can take it.
inline void clickAt(QWebEngineView &view, const QPoint &at)
{
    EXPECT_TRUE(waitUntilPainted(view)) << "the page was never painted";
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseMove(target, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}
