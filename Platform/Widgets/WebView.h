#pragma once
// A web view for the plug-in's sheets and tabs: page loads, script evaluation with a result
// callback, a user style sheet, load-finished callbacks and one object exposed to the page
// under a global name, of which only the allowed operations can be called.

#include <QHash>
#include <QVariant>
#include <QWebEngineView>

#include <functional>

class QWebChannel;
class WebViewBridge;

class WebView : public QWebEngineView {
    Q_OBJECT
public:
    using ScriptResult = std::function<void(const QVariant &result)>;
    using Operation = std::function<QVariant(const QVariantList &arguments)>;
    using LoadFinished = std::function<void(bool ok)>;

    explicit WebView(QWidget *parent = nullptr);
    ~WebView() override;

    void loadHTMLString(const QString &html, const QUrl &baseURL = {});
    void loadURL(const QUrl &url) { load(url); }

    // Without background the page is drawn over the window's own background.
    void setDrawsBackground(bool draws);
    bool drawsBackground() const { return m_drawsBackground; }

    // Runs the script in the page; the callback receives its result (a JSON-like value).
    void evaluateJavaScript(const QString &script, ScriptResult callback = {});

    // A style sheet applied to every page this view loads; empty removes it.
    void setUserStyleSheet(const QString &css);
    QString userStyleSheet() const { return m_userStyleSheet; }

    // Exposes an object to the pages loaded from now on as `globalName`: each operation is a
    // function of that object; calls of anything else reach nothing. Replaces an earlier one.
    void setScriptObject(const QString &globalName, const QHash<QString, Operation> &operations);
    QString scriptObjectName() const { return m_scriptObjectName; }

    // Called after every page load, in the order added, as long as `context` lives.
    void addLoadFinishedCallback(QObject *context, LoadFinished callback);

signals:
    // A page called an operation it is not allowed to (name as called).
    void refusedScriptCall(const QString &operation);

private:
    friend class WebViewBridge;
    QVariant callFromPage(const QString &operation, const QVariantList &arguments);
    void installScripts();

    bool m_drawsBackground = true;
    QString m_userStyleSheet;
    QString m_scriptObjectName;
    QHash<QString, Operation> m_operations;
    QWebChannel *m_channel = nullptr;
    WebViewBridge *m_bridge = nullptr;
};
