#pragma once
// A web view for the plug-in's sheets and tabs that shows only the pages it is made for.
//
// Interface, in the order a user sets it up (once, before the first load):
// - setAllowedPages(pages, openLink): the pages the view may show. An entry allows every
//   http or https page of its origin whose path starts with the entry's path ("https://host/"
//   the whole site, "https://host/docs/" a folder, "https://host/a.html" one page). A file
//   entry ending in "/" allows the files of that local folder and below it, by their real paths
//   (a link or symbolic link out of it leads nowhere): its pages then load those files and no
//   other local file. A view without allowed pages shows only HTML the program hands it without
//   a base address. The list is fixed by the first call.
// - Navigation to any other page is refused: links, scripts, forms, redirects, history,
//   frames, dropped links, window.open and new windows (a frame may still hold the page's
//   own inline content: about:, data: and blob: addresses). A link the user clicked
//   (a click or key in the page just before), or a new window the user asked for, to an http,
//   https or mailto address that the view may not show goes to `openLink` (the desktop's
//   browser, through the plug-in's openURL), one address per click or key; without one it is
//   refused as well.
// - A main-frame navigation to an allowed local file that the engine would not show as a page
//   (any but .html and .htm, a .php page say) is not loaded but reported (localPageRequested),
//   so that the view's owner can show the file's text through loadHTMLString.
// - loadURL(url) loads an allowed page; loadHTMLString(html, base) shows HTML under an allowed
//   page's address (its origin is that page's), or without base as a page of no origin (the
//   empty page). Anything else is refused and logged; both answer whether the load started.
// - setScriptObject(name, origin, operations): one object under a global name, offered only to
//   main-frame documents of `origin` (an allowed page's). Each new document of that origin gets
//   it again, a document of any other origin never does; every call is checked again here
//   against the page's current origin and the allowed operation names. The page sees plain
//   functions that answer promises: no Qt object, channel or inherited member reaches it.
// - setPageStartHook(context, hook): runs once per load of an allowed page, when the load has
//   finished; the place to hand a page its start parameters.
// - evaluateJavaScript(script, callback): runs the script in the main frame only while it
//   shows an allowed page; in any other document it does nothing and answers an invalid value.
// - A page process that ends (it crashed, was killed or could not start) leaves the reason in
//   the view; the next load clears it.
// Pages keep nothing on disk: the views use the engine's off-the-record profile. Nor does a
// page write to the program's log: its console messages are dropped.

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>

class LocalFileFilter;
class QLabel;
class QWebChannel;
class WebViewBridge;
class WebViewPage;

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    using ScriptResult = std::function<void(const QVariant &result)>;
    using Operation = std::function<QVariant(const QVariantList &arguments)>;
    using LoadFinished = std::function<void(bool ok)>;
    using LinkHandler = std::function<void(const QUrl &url)>;
    using PageStart = std::function<void(const QUrl &page)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    // Fixed by the first call; false (and logged) for later ones.
    bool setAllowedPages(const QList<QUrl> &pages, LinkHandler openLink = {});
    const QList<QUrl> &allowedPages() const { return m_allowedPages; }
    bool isAllowedPage(const QUrl &url) const;
    // Whether the main frame shows an allowed page now.
    bool showsAllowedPage() const;

    bool loadHTMLString(const QString &html, const QUrl &baseURL = {});
    bool loadURL(const QUrl &url);

    // Without background the page is drawn over the window's own background.
    void setDrawsBackground(bool draws);
    bool drawsBackground() const { return m_drawsBackground; }

    // Runs the script in an allowed page; the callback receives its result (a JSON-like value).
    void evaluateJavaScript(const QString &script, ScriptResult callback = {});

    // A style sheet applied to every page this view loads; empty removes it.
    void setUserStyleSheet(const QString &css);
    QString userStyleSheet() const { return m_userStyleSheet; }

    // Each operation is a function of the object; calls of anything else reach nothing.
    // Replaces an earlier object; false when `origin` is not an allowed page's.
    bool setScriptObject(const QString &globalName, const QUrl &origin,
                         const QHash<QString, Operation> &operations);
    QString scriptObjectName() const { return m_scriptObjectName; }

    void setPageStartHook(QObject *context, PageStart hook);

    // Called after every finished main-frame load, in the order added, while `context` lives.
    void addLoadFinishedCallback(QObject *context, LoadFinished callback);

    // Why the page process ended; empty while none ended since the last load.
    QString failureReason() const;

    // "scheme://host:port" of an address, as the page's `location.origin` reads it.
    static QString originOf(const QUrl &url);

signals:
    // A page called an operation it may not (name as called).
    void refusedScriptCall(const QString &operation);
    // A navigation or new window was refused (the address it asked for).
    void refusedNavigation(const QUrl &url);
    // The main frame was to show an allowed local file that is no HTML page (see above).
    void localPageRequested(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The standard menu's link actions are the user's choice too.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    friend class WebViewBridge;
    friend class WebViewPage;
    bool acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    void newWindowRequested(const QUrl &url, bool userInitiated);
    void refuse(const QUrl &url);
    bool handOver(const QUrl &url);
    QVariant callFromPage(const QString &operation, const QVariantList &arguments);
    void installScripts();
    QString originGuard() const;
    void loadStarted();
    void loadEnded(bool ok);
    void pageProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

    QList<QUrl> m_allowedPages;
    // Allowed local folders, by their canonical paths.
    QStringList m_localFolders;
    LocalFileFilter *m_localFilter = nullptr;
    bool m_pagesFixed = false;
    LinkHandler m_openLink;
    PageStart m_pageStart;
    QObject *m_pageStartContext = nullptr;
    bool m_startPending = false;
    // The program's own HTML load, let through once.
    bool m_ownHTMLLoad = false;
    bool m_drawsBackground = true;
    QString m_userStyleSheet;
    QString m_scriptObjectName;
    QString m_scriptOrigin;
    QHash<QString, Operation> m_operations;
    WebViewPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    WebViewBridge *m_bridge = nullptr;
    QLabel *m_failure = nullptr;
    // When the user last clicked or typed in the page: the engine reports a script's navigation
    // as a clicked link too. Invalid again once a link was handed over for it.
    QElapsedTimer m_lastUserInput;
};
