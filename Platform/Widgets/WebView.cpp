#include "WebView.h"

#include "Platform/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString StyleSheetScript = QStringLiteral("vantory-user-style-sheet");
const QString BridgeScript = QStringLiteral("vantory-script-object");

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

void replaceScript(QWebEngineScriptCollection &scripts, const QString &name, const QString &source,
                   QWebEngineScript::InjectionPoint point)
{
    for (const QWebEngineScript &old : scripts.find(name))
        scripts.remove(old);
    if (source.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
}

} // namespace

// The one object the page's channel sees; it forwards calls to the view, which checks them
// against the allowed operations.
class WebViewBridge final : public QObject {
    Q_OBJECT
public:
    explicit WebViewBridge(WebView *view)
        : QObject(view)
        , m_view(view)
    {}
    Q_INVOKABLE QVariant call(const QString &operation, const QVariantList &arguments)
    {
        return m_view->callFromPage(operation, arguments);
    }

private:
    WebView *m_view;
};

WebView::WebView(QWidget *parent)
    : QWebEngineView(parent)
{}

WebView::~WebView() = default;

void WebView::loadHTMLString(const QString &html, const QUrl &baseURL)
{
    setHtml(html, baseURL);
}

void WebView::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    page()->setBackgroundColor(draws ? QColor(Qt::white) : QColor(Qt::transparent));
}

void WebView::evaluateJavaScript(const QString &script, ScriptResult callback)
{
    if (callback)
        page()->runJavaScript(script, [callback](const QVariant &result) { callback(result); });
    else
        page()->runJavaScript(script);
}

void WebView::setUserStyleSheet(const QString &css)
{
    m_userStyleSheet = css;
    installScripts();
    // The page already shown follows at once.
    if (css.isEmpty())
        page()->runJavaScript(QStringLiteral("(function() { var s = document.getElementById("
                                             "'vantory-user-style-sheet'); if (s) s.remove(); })();"));
    else
        page()->runJavaScript(page()->scripts().find(StyleSheetScript).value(0).sourceCode());
}

void WebView::setScriptObject(const QString &globalName, const QHash<QString, Operation> &operations)
{
    m_scriptObjectName = globalName;
    m_operations = operations;
    if (!m_channel) {
        m_channel = new QWebChannel(this);
        m_bridge = new WebViewBridge(this);
        m_channel->registerObject(QStringLiteral("vantoryBridge"), m_bridge);
        page()->setWebChannel(m_channel);
    }
    installScripts();
}

void WebView::addLoadFinishedCallback(QObject *context, LoadFinished callback)
{
    if (callback)
        connect(this, &QWebEngineView::loadFinished, context ? context : this, std::move(callback));
}

QVariant WebView::callFromPage(const QString &operation, const QVariantList &arguments)
{
    const auto it = m_operations.constFind(operation);
    if (it == m_operations.cend()) {
        Log::write(QStringLiteral("Vantory: refused script call '%1'").arg(operation));
        emit refusedScriptCall(operation);
        return {};
    }
    return (*it)(arguments);
}

void WebView::installScripts()
{
    QWebEngineScriptCollection &scripts = page()->scripts();

    QString style;
    if (!m_userStyleSheet.isEmpty()) {
        style = QStringLiteral("(function() {"
                               " var id = 'vantory-user-style-sheet';"
                               " var style = document.getElementById(id);"
                               " if (!style) { style = document.createElement('style'); style.id = id;"
                               " (document.head || document.documentElement).appendChild(style); }"
                               " style.textContent = %1; })();")
                    .arg(jsonString(m_userStyleSheet));
    }
    replaceScript(scripts, StyleSheetScript, style, QWebEngineScript::DocumentReady);

    QString bridge;
    if (!m_scriptObjectName.isEmpty() && m_channel) {
        QFile channelSource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!channelSource.open(QIODevice::ReadOnly)) {
            Log::write(QStringLiteral("Vantory: the web channel script is missing"));
            return;
        }
        QStringList names = m_operations.keys();
        names.sort();
        QStringList functions;
        for (const QString &name : names) {
            functions << QStringLiteral(
                             "%1: function() { return call(%1, Array.prototype.slice.call(arguments)); }")
                             .arg(jsonString(name));
        }
        // Calls made before the channel is up are queued and sent once it is.
        bridge = QString::fromUtf8(channelSource.readAll()) +
                 QStringLiteral("\n(function() {"
                                " var remote = null, queued = [];"
                                " function call(name, args) {"
                                "  return new Promise(function(resolve) {"
                                "   var send = function() { remote.call(name, args, resolve); };"
                                "   if (remote) send(); else queued.push(send); }); }"
                                " window[%1] = Object.freeze({ %2 });"
                                " new QWebChannel(qt.webChannelTransport, function(channel) {"
                                "  remote = channel.objects.vantoryBridge;"
                                "  queued.forEach(function(send) { send(); }); queued = []; });"
                                "})();")
                     .arg(jsonString(m_scriptObjectName), functions.join(QStringLiteral(", ")));
    }
    replaceScript(scripts, BridgeScript, bridge, QWebEngineScript::DocumentCreation);
}

#include "WebView.moc"
