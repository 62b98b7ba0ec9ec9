/*
 * Shows web content restricted to a fixed list of pages and folders. The page object passes each
 * navigation to acceptNavigation(), which lets it go on, hands a link to the opener after recent
 * user input, or refuses it. Scripts run by the program start with a guard that tests the
 * document's origin. A page can call the program through an object in its own world, whose calls
 * travel as DOM events to a script in an isolated world, over the web channel to the bridge, and
 * into callFromPage(). Call setAllowedPages() first, since loading and the script object depend on
 * it.
 */
#include "WebView.h"

#include "Platform/Log.h"

#include <QChildEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Names under which replaceScript() finds the script it installed before.
const QString StyleSheetScript = QStringLiteral("vantory-user-style-sheet");
const QString BridgeScript = QStringLiteral("vantory-script-object");
const QString BridgeChannelScript = QStringLiteral("vantory-script-channel");
// Calls cross from the page's world to the isolated one that holds the channel as DOM events
// carrying JSON text.
const QString CallEvent = QStringLiteral("vantory-bridge-call");
const QString ReplyEvent = QStringLiteral("vantory-bridge-reply");
// Scripts of our own (channel, style sheet) run where the page's scripts cannot reach them.
constexpr quint32 OwnWorld = QWebEngineScript::ApplicationWorld;
// How long after the user's click or key a clicked-link navigation counts as the user's: the
// engine's own user activation lasts as long, and a busy machine may take seconds to get there.
constexpr qint64 UserActionMs = 5000;

// Makes a literal that can be pasted into a script: the text goes into a JSON array of one, and
// the brackets are cut off again. Quotes, backslashes and line breaks come out escaped, so the
// text cannot end the literal early.
QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Removes what has the name first, so calling again does not pile up copies; an empty source just
// removes. The collection works on documents loaded from then on, not on the one shown.
void replaceScript(QWebEngineScriptCollection &scripts, const QString &name, const QString &source,
                   QWebEngineScript::InjectionPoint point, quint32 world)
{
    for (const QWebEngineScript &old : scripts.find(name))
        scripts.remove(old);
    if (source.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// The engine offers any other local file as a download rather than showing it.
bool isLocalHTMLPage(const QUrl &url)
{
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// What may leave the view for the link handler; other schemes, local files among them, may not.
bool isLinkAddress(const QUrl &url)
{
    return isWebAddress(url) || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
}

QString reasonText(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    QString why;
    switch (status) {
    case QWebEnginePage::NormalTerminationStatus:
        why = QStringLiteral("The page's process ended");
        break;
    case QWebEnginePage::AbnormalTerminationStatus:
        why = QStringLiteral("The page's process could not run (exit code %1)").arg(exitCode);
        break;
    case QWebEnginePage::CrashedTerminationStatus:
        why = QStringLiteral("The page's process crashed");
        break;
    case QWebEnginePage::KilledTerminationStatus:
        why = QStringLiteral("The page's process was killed");
        break;
    }
    return why + QStringLiteral(": the page cannot be shown until it loads again. Your document is not "
                                "affected.");
}

} // namespace

// Hands the engine's navigation and window requests to the view's rules.
class WebViewPage final : public QWebEnginePage {
public:
    // Uses the default profile, so views share its cookies and cache.
    explicit WebViewPage(WebView *view)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), view)
        , m_view(view)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        return m_view->acceptNavigation(url, type, isMainFrame);
    }
    // No page opens a window of its own: new windows are decided in newWindowRequested.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // A page's console is not the program's log: its messages carry whatever the page put in
    // them, and the engine's own ones the addresses the page asked for (a signed request's
    // credentials among them).
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {}

private:
    WebView *m_view;
};

// Local files reach a page only from the view's allowed folders.
class LocalFileFilter final : public QWebEngineUrlRequestInterceptor {
public:
    explicit LocalFileFilter(WebView *view)
        : QWebEngineUrlRequestInterceptor(view)
        , m_view(view)
    {}
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        // Covers what a page loads, such as images and scripts, as well as pages themselves. Other
        // addresses pass through here unchanged.
        if (info.requestUrl().isLocalFile() && !m_view->isAllowedPage(info.requestUrl()))
            info.block(true);
    }

private:
    WebView *m_view;
};

// The one object of the channel. Only the view's own script in the isolated world reaches
// it; it forwards calls to the view, which checks them.
class WebViewBridge final : public QObject {
    Q_OBJECT
public:
    explicit WebViewBridge(WebView *view)
        : QObject(view)
        , m_view(view)
    {}
    // Invokable so that the channel's client can call it; the returned value travels back as the
    // reply.
    Q_INVOKABLE QVariant call(const QString &operation, const QVariantList &arguments)
    {
        return m_view->callFromPage(operation, arguments);
    }

private:
    WebView *m_view;
};

WebView::WebView(QWidget *parent)
    : QWebEngineView(parent)
    , m_page(new WebViewPage(this))
{
    QWebEngineSettings *settings = m_page->settings();
    // Set on this page's settings, so other pages of the shared profile keep theirs.
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // Stays off until setAllowedPages() gets a local folder.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    setPage(m_page);
    setAcceptDrops(false);

    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        newWindowRequested(request.requestedUrl(), request.isUserInitiated());
    });
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            loadStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loadEnded(true);
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // A stopped load counts as a failed one: loadEnded() then does not run the page start
            // hook.
            loadEnded(false);
            break;
        }
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                pageProcessEnded(status, exitCode);
            });
}

WebView::~WebView()
{
    // The page goes before the view's other children (the channel and filter it uses).
    delete m_page;
}

// Written as a browser writes window.location.origin, because scripts compare the two as text. For
// https, port 443 is left out while 8443 is kept. Anything that is not a web address gives "null".
QString WebView::originOf(const QUrl &url)
{
    if (!isWebAddress(url))
        return QStringLiteral("null");
    // The encoded form turns an international name into its ASCII one, as browsers do in an
    // origin.
    QString host = url.host(QUrl::FullyEncoded).toLower();
    // Only an IPv6 address has a colon here; QUrl gives it without the brackets an origin needs.
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    QString origin = scheme + QStringLiteral("://") + host;
    if (url.port() != -1 && url.port() != defaultPort)
        origin += QLatin1Char(':') + QString::number(url.port());
    return origin;
}

bool WebView::setAllowedPages(const QList<QUrl> &pages, LinkHandler openLink)
{
    if (m_pagesFixed) {
        Log::write(QStringLiteral("Vantory: a web view's pages are set once"));
        return false;
    }
    // Set before the entries are looked at, so a list whose entries are all turned down still
    // counts as the one list.
    m_pagesFixed = true;
    for (const QUrl &page : pages) {
        // A local entry must end in a slash and exist: the canonical path of a missing folder is
        // empty, and the entry is then logged and skipped. Links in the path are resolved, to
        // compare with the resolved paths in isAllowedPage().
        const QString folder = page.isLocalFile() && page.path().endsWith(u'/')
                                   ? QFileInfo(page.toLocalFile()).canonicalFilePath()
                                   : QString();
        // Query and fragment are dropped, since pages are matched by origin and path.
        if (isWebAddress(page))
            m_allowedPages.append(page.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment));
        else if (!folder.isEmpty() && QFileInfo(folder).isDir())
            m_localFolders.append(folder);
        else
            Log::write(
                QStringLiteral("Vantory: a web view can only be allowed web pages and local folders, not %1")
                    .arg(originOf(page)));
    }
    // Pages in a folder need file access to load the files beside them. The attribute alone would
    // open other folders too, so the filter is installed with it.
    if (!m_localFolders.isEmpty()) {
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        m_localFilter = new LocalFileFilter(this);
        m_page->setUrlRequestInterceptor(m_localFilter);
    }
    m_openLink = std::move(openLink);
    return true;
}

bool WebView::isAllowedPage(const QUrl &url) const
{
    if (url.isLocalFile()) {
        // Resolves links and ".." parts, so a path that leads out of a folder is judged by where
        // it ends. A file that does not exist gives an empty path and is not allowed.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        // The slash added to the folder keeps a folder "doc" from admitting files of its neighbour
        // "docs". The root folder already ends in one.
        return !path.isEmpty() &&
               std::any_of(m_localFolders.begin(), m_localFolders.end(), [&](const QString &f) {
                   return path.startsWith(f == QLatin1String("/") ? f : f + u'/');
               });
    }
    if (!isWebAddress(url))
        return false;
    // Scheme, host and port must all agree, so an http address does not match an https entry.
    const QString origin = originOf(url);
    for (const QUrl &page : m_allowedPages) {
        if (originOf(page) != origin)
            continue;
        const QString path = page.path();
        // An entry without a path allows its whole origin.
        if (path.isEmpty() || path == QLatin1String("/"))
            return true;
        // An entry "/help/" allows what lies below it, such as "/help/a"; an entry "/help" allows
        // that path alone.
        if (path.endsWith(QLatin1Char('/')) ? url.path().startsWith(path) : url.path() == path)
            return true;
    }
    return false;
}

bool WebView::showsAllowedPage() const
{
    return isAllowedPage(m_page->url());
}

// The base address must be an allowed page, or empty for content that belongs to no page. False
// means that nothing was loaded and the refusal was reported.
bool WebView::loadHTMLString(const QString &html, const QUrl &baseURL)
{
    if (!baseURL.isEmpty() && !isAllowedPage(baseURL)) {
        refuse(baseURL);
        return false;
    }
    // Set before setHtml(): the engine brings such content as a navigation to a data address,
    // which acceptNavigation() lets through once for this flag.
    m_ownHTMLLoad = true;
    setHtml(html, baseURL);
    return true;
}

// Checked here as well as in acceptNavigation(), so that the caller learns of a refusal at once.
bool WebView::loadURL(const QUrl &url)
{
    if (!isAllowedPage(url)) {
        refuse(url);
        return false;
    }
    load(url);
    return true;
}

// True lets the engine go on; false cancels the navigation, whether it was refused or passed on
// elsewhere.
bool WebView::acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame)
{
    // A frame shows an allowed page or the page's own content (which has no origin of its
    // own to speak of); frames get neither the bridge nor the view's scripts.
    if (!isMainFrame) {
        // Schemes of content that a page makes itself, without a server behind it.
        static const QStringList inlineSchemes = {QStringLiteral("about"), QStringLiteral("data"),
                                                  QStringLiteral("blob")};
        if (isAllowedPage(url) || inlineSchemes.contains(url.scheme().toLower()))
            return true;
        refuse(url);
        return false;
    }
    // The flag is tested last, so a navigation of another kind does not use it up. Once taken it
    // is cleared, and a later data address needs a new loadHTMLString().
    if (url.scheme() == QLatin1String("data") && type == QWebEnginePage::NavigationTypeTyped &&
        std::exchange(m_ownHTMLLoad, false))
        return true;
    if (isAllowedPage(url)) {
        if (!url.isLocalFile() || isLocalHTMLPage(url))
            return true;
        // Inside an allowed folder but not a page to show: the listener decides what to do with
        // the file.
        emit localPageRequested(url);
        return false;
    }
    // The engine calls a script's navigation a clicked link as well: only one that follows
    // the user's own click or key goes to the browser.
    if (type == QWebEnginePage::NavigationTypeLinkClicked && handOver(url))
        return false;
    refuse(url);
    return false;
}

void WebView::newWindowRequested(const QUrl &url, bool userInitiated)
{
    // The order matters: a window the user did not ask for never reaches handOver(), and so does
    // not use up the user's click.
    if (!userInitiated || !handOver(url))
        refuse(url);
}

// True means that the handler was called. On false nothing was opened and the last input still
// counts, so the caller can refuse the address.
bool WebView::handOver(const QUrl &url)
{
    if (!m_openLink || !isLinkAddress(url))
        return false;
    // One address per click or key of the user's: a page's script cannot open more of them in
    // the time the click counts.
    if (!m_lastUserInput.isValid() || m_lastUserInput.elapsed() >= UserActionMs)
        return false;
    // Spent before the handler runs: should it process events, a second navigation arriving
    // meanwhile finds no input left.
    m_lastUserInput.invalidate();
    m_openLink(url);
    return true;
}

void WebView::refuse(const QUrl &url)
{
    // The origin only: an address can carry what its page put in it.
    Log::write(QStringLiteral("Vantory: a web view refused a page of %1").arg(originOf(url)));
    // Listeners get the whole address, unlike the log.
    emit refusedNavigation(url);
}

void WebView::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    // Transparent lets the widgets behind the view show through where the page paints nothing.
    m_page->setBackgroundColor(draws ? QColor(Qt::white) : QColor(Qt::transparent));
}

// Returns a first statement to put before a script. With two allowed origins the test reads "not
// the first && not the second", so it throws when the document has neither; the throw ends the
// script before its own code runs. A document inside a frame is turned away as well.
QString WebView::originGuard() const
{
    // Read at run time in the document that runs the script: it is the page's origin whatever
    // the page did, so a script meant for an allowed page does nothing in any other.
    QStringList tests;
    for (const QUrl &page : m_allowedPages)
        tests << QStringLiteral("window.location.origin !== %1").arg(jsonString(originOf(page)));
    // Local pages have no origin of their own; the view shows only its folders' files.
    if (!m_localFolders.isEmpty())
        tests << QStringLiteral("window.location.protocol !== 'file:'");
    if (tests.isEmpty())
        tests << QStringLiteral("true");
    // Several pages of one origin give the same test.
    tests.removeDuplicates();
    return QStringLiteral("if (window.top !== window || (%1)) throw 0;\n")
        .arg(tests.join(QStringLiteral(" && ")));
}

// Runs the script in the page's own world, where it sees the page's variables. The callback gets
// an invalid value when no allowed page is shown.
void WebView::evaluateJavaScript(const QString &script, ScriptResult callback)
{
    // Even here the callback is queued, so callers can rely on it coming after this method has
    // returned.
    if (!showsAllowedPage()) {
        if (callback)
            QMetaObject::invokeMethod(
                this, [callback] { callback(QVariant()); }, Qt::QueuedConnection);
        return;
    }
    // The check above is made now, while the script runs later in another process; by then the
    // view may show another document, so the guard tests again there.
    const QString guarded = originGuard() + script;
    if (callback)
        m_page->runJavaScript(guarded, [callback](const QVariant &result) { callback(result); });
    else
        m_page->runJavaScript(guarded);
}

void WebView::setUserStyleSheet(const QString &css)
{
    // Stored first, as installScripts() builds the script from it.
    m_userStyleSheet = css;
    // For documents loaded later; what follows changes the one on screen.
    installScripts();
    // The page already shown follows at once.
    if (css.isEmpty())
        m_page->runJavaScript(QStringLiteral("(function() { var s = document.getElementById("
                                             "'vantory-user-style-sheet'); if (s) s.remove(); })();"),
                              OwnWorld);
    else
        m_page->runJavaScript(m_page->scripts().find(StyleSheetScript).value(0).sourceCode(), OwnWorld);
}

// Offers the operations under the global name to pages of one origin. A second call replaces name,
// origin and operations together, but keeps the channel. Documents get the object when they are
// created, so one already shown has to load again.
bool WebView::setScriptObject(const QString &globalName, const QUrl &origin,
                              const QHash<QString, Operation> &operations)
{
    // Keeps the object from being offered to an origin the view would not show.
    if (!isAllowedPage(origin)) {
        Log::write(QStringLiteral("Vantory: a web view's script object needs one of its pages' origins"));
        return false;
    }
    m_scriptObjectName = globalName;
    m_scriptOrigin = originOf(origin);
    m_operations = operations;
    // Made once and then reused; the bridge asks the view on each call, so it needs no change when
    // the operations do.
    if (!m_channel) {
        m_channel = new QWebChannel(this);
        m_bridge = new WebViewBridge(this);
        m_channel->registerObject(QStringLiteral("vantoryBridge"), m_bridge);
        // The transport exists only in the isolated world: the page never sees it.
        m_page->setWebChannel(m_channel, OwnWorld);
    }
    // Comes after the channel is made, because installScripts() leaves the bridge scripts out
    // while there is none.
    installScripts();
    return true;
}

void WebView::setPageStartHook(QObject *context, PageStart hook)
{
    // Without a context the hook lasts as long as the view.
    m_pageStartContext = context ? context : this;
    m_pageStart = std::move(hook);
    // The hook may use its context, so it is dropped when the context is destroyed and loadEnded()
    // finds nothing to call.
    connect(m_pageStartContext, &QObject::destroyed, this, [this] {
        m_pageStart = {};
        m_pageStartContext = nullptr;
    });
}

// Callbacks add up, and each ends with its context. They follow the engine's signal directly, so
// unlike the page start hook they also hear of failed loads.
void WebView::addLoadFinishedCallback(QObject *context, LoadFinished callback)
{
    if (callback)
        connect(this, &QWebEngineView::loadFinished, context ? context : this, std::move(callback));
}

QVariant WebView::callFromPage(const QString &operation, const QVariantList &arguments)
{
    const auto it = m_operations.constFind(operation);
    // Checked again on this side: the call comes from a web process, and the view may have moved
    // to another page since it was sent. An unknown name is turned down in the same way.
    if (originOf(m_page->url()) != m_scriptOrigin || it == m_operations.cend()) {
        Log::write(QStringLiteral("Vantory: refused script call '%1'").arg(operation));
        emit refusedScriptCall(operation);
        // An invalid value still goes back as a reply, so the page's promise resolves with null
        // instead of waiting for ever.
        return {};
    }
    return (*it)(arguments);
}

void WebView::loadStarted()
{
    // Armed here and taken in loadEnded(), so the hook runs at most once for each load.
    m_startPending = true;
    // A new load replaces the failure notice of a page process that ended.
    if (m_failure)
        m_failure->hide();
}

void WebView::loadEnded(bool ok)
{
    // The flag is cleared first, whatever the other tests say, so a failed load leaves nothing
    // pending for a later end.
    if (!std::exchange(m_startPending, false) || !ok || !showsAllowedPage() || !m_pageStart)
        return;
    // A copy, because the hook may set another hook or destroy its context, which would destroy
    // the function while it runs.
    const PageStart start = m_pageStart;
    start(m_page->url());
}

void WebView::pageProcessEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode)
{
    // The load that was under way will not finish, so an end reported late must not run the hook.
    m_startPending = false;
    const QString reason = reasonText(status, exitCode);
    Log::write(QStringLiteral("Vantory: %1").arg(reason));
    // Made at the first failure and reused; loadStarted() hides it.
    if (!m_failure) {
        m_failure = new QLabel(this);
        m_failure->setObjectName(QStringLiteral("webViewFailure"));
        m_failure->setWordWrap(true);
        m_failure->setAlignment(Qt::AlignCenter);
        m_failure->setMargin(16);
        m_failure->setAutoFillBackground(true);
    }
    m_failure->setText(reason);
    m_failure->setGeometry(rect());
    m_failure->show();
    // Placed above the engine's widget, which would otherwise cover it.
    m_failure->raise();
}

QString WebView::failureReason() const
{
    // Asks whether the label was hidden, not whether it is visible, so the reason can also be read
    // while the view itself is not on screen.
    return m_failure && !m_failure->isHidden() ? m_failure->text() : QString();
}

void WebView::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    // The label is in no layout, so its size has to follow the view's by hand.
    if (m_failure)
        m_failure->setGeometry(rect());
}

bool WebView::event(QEvent *event)
{
    // The engine's render widget, which receives the user's input, is a child made (and made
    // again after a crash) by the view.
    if (event->type() == QEvent::ChildAdded) {
        // The child may still be under construction, so nothing beyond its being a widget is asked
        // of it.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType() && child != m_failure)
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

// Only watches: each of these events restarts the time that handOver() measures, and all events go
// on as usual. Moving the mouse or turning the wheel does not count as asking for a link.
bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::TouchEnd:
        m_lastUserInput.start();
        break;
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void WebView::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is a widget of its own whose clicks the filter does not see, so opening it counts
    // as the user's input. A link chosen from it has UserActionMs from here.
    m_lastUserInput.start();
    QWebEngineView::contextMenuEvent(event);
}

// Rebuilds the view's three scripts from its current state and can be called again at any time. A
// script whose state is unset comes out empty, which makes replaceScript() remove it.
void WebView::installScripts()
{
    QWebEngineScriptCollection &scripts = m_page->scripts();

    QString style;
    if (!m_userStyleSheet.isEmpty()) {
        // Reuses the style element if the document has one, so running the script again on the
        // page shown replaces the rules instead of adding a second set.
        style = QStringLiteral("(function() {"
                               " var id = 'vantory-user-style-sheet';"
                               " var style = document.getElementById(id);"
                               " if (!style) { style = document.createElement('style'); style.id = id;"
                               " (document.head || document.documentElement).appendChild(style); }"
                               " style.textContent = %1; })();")
                    .arg(jsonString(m_userStyleSheet));
    }
    // Done before the bridge scripts, whose early return must not hold back the style sheet.
    replaceScript(scripts, StyleSheetScript, style, QWebEngineScript::DocumentReady, OwnWorld);

    // A page's first call gets id 1 and a promise kept under it, and sends the call event with id,
    // name and arguments. The isolated script passes name and arguments to the bridge and sends
    // the reply event with the same id, which resolves that promise. Ids are needed because
    // replies may come in another order than the calls.
    QString object;
    QString channel;
    if (!m_scriptObjectName.isEmpty() && m_channel) {
        QFile channelSource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!channelSource.open(QIODevice::ReadOnly)) {
            Log::write(QStringLiteral("Vantory: the web channel script is missing"));
            // Leaves any bridge scripts installed earlier in place.
            return;
        }
        QStringList names = m_operations.keys();
        // A hash gives its keys in no fixed order; sorting makes the same operations give the same
        // script.
        names.sort();
        QJsonArray nameList;
        for (const QString &name : names)
            nameList.append(name);
        // The bare return works because both scripts put this inside a function. The arg() calls
        // below that take several strings fill their places in one pass, so a "%2" inside an
        // inserted name stays text.
        const QString onlyHere =
            QStringLiteral("if (window.top !== window || window.location.origin !== %1) return;")
                .arg(jsonString(m_scriptOrigin));
        // In the page's world: plain functions that answer promises.
        object =
            QStringLiteral("(function() { %1"
                           " var pending = {}, next = 0;"
                           " document.addEventListener(%2, function(event) {"
                           "  var answer; try { answer = JSON.parse(event.detail); } catch (e) { return; }"
                           "  var resolve = answer && pending[answer.id];"
                           "  if (resolve) { delete pending[answer.id]; resolve(answer.result); } });"
                           " function call(name, args) { return new Promise(function(resolve) {"
                           "  var id = ++next; pending[id] = resolve;"
                           "  document.dispatchEvent(new CustomEvent(%3, { detail: JSON.stringify("
                           "{ id: id, name: name, args: args }) })); }); }"
                           " var object = {};"
                           " %4.forEach(function(name) { object[name] = function() {"
                           "  return call(name, Array.prototype.slice.call(arguments)); }; });"
                           " Object.defineProperty(window, %5, { value: Object.freeze(object) }); })();")
                .arg(onlyHere, jsonString(ReplyEvent), jsonString(CallEvent),
                     QString::fromUtf8(QJsonDocument(nameList).toJson(QJsonDocument::Compact)),
                     jsonString(m_scriptObjectName));
        // In the isolated world: the channel, reached by the page's calls only.
        channel = QString::fromUtf8(channelSource.readAll()) +
                  QStringLiteral("\n(function() { %1"
                                 " var remote = null, queued = [];"
                                 " new QWebChannel(qt.webChannelTransport, function(channel) {"
                                 "  remote = channel.objects.vantoryBridge;"
                                 "  queued.forEach(function(send) { send(); }); queued = []; });"
                                 " document.addEventListener(%2, function(event) {"
                                 "  var request; try { request = JSON.parse(String(event.detail)); }"
                                 "  catch (e) { return; }"
                                 "  if (!request || typeof request.name !== 'string' ||"
                                 "      !Array.isArray(request.args)) return;"
                                 "  var send = function() { remote.call(request.name, request.args,"
                                 "   function(result) { document.dispatchEvent(new CustomEvent(%3, {"
                                 "    detail: JSON.stringify({ id: request.id,"
                                 "     result: result === undefined ? null : result }) })); }); };"
                                 "  if (remote) send(); else queued.push(send); });"
                                 "})();")
                      .arg(onlyHere, jsonString(CallEvent), jsonString(ReplyEvent));
    }
    // At document creation, so the object is there before the page's own scripts run, and in the
    // main world, where they can see it.
    replaceScript(scripts, BridgeScript, object, QWebEngineScript::DocumentCreation,
                  QWebEngineScript::MainWorld);
    // Starts equally early, to hear the page's first calls; it queues them until the channel has
    // connected.
    replaceScript(scripts, BridgeChannelScript, channel, QWebEngineScript::DocumentCreation, OwnWorld);
}

#include "WebView.moc"
