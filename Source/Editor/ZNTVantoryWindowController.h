#pragma once
// Base of the tool sheets: keeps the page's plug-in, gives the sheet a web view without
// background and a log view of styled lines (bold, red for errors), written at once through
// the main queue or collected in a cache while a background task runs, and ends the sheet.
// The window is built on first request; subclasses build their form in loadWindow().

#include "Platform/StyledLog.h"
#include "Platform/Widgets/Sheet.h"
#include "Platform/Widgets/StyledLogView.h"
#include "Platform/Widgets/WebView.h"

#include <QMutex>
#include <QPointer>

#include <atomic>
#include <memory>

class ZNTVantory;

class ZNTVantoryWindowController : public Sheet {
    Q_OBJECT
public:
    // initWithParentPlugin:windowNibName:
    ZNTVantoryWindowController(std::shared_ptr<ZNTVantory> parentPlugin, const QString &windowNibName,
                               QWidget *parent = nullptr);
    // For forms that place the controller itself.
    explicit ZNTVantoryWindowController(QWidget *parent = nullptr);
    ~ZNTVantoryWindowController() override;

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }
    QString windowNibName() const { return m_windowNibName; }

    // The sheet's window (this dialog), its form built at the first call.
    Sheet *window();
    bool isWindowLoaded() const { return m_windowLoaded; }

    WebView *webView() const { return m_webView; }
    StyledLogView *outputTextView() const { return m_outputTextView; }

    // Ends the sheet with the return code 0 (the action of the sheets' close buttons).
    void hideWindow();
    void loadEmptyPage();
    // Any thread. The text is taken as it is (callers end lines with "\n").
    void log(QStringView text, bool bold, bool isError);
    void log(const QString &text, bool bold, bool isError) { log(QStringView(text), bold, isError); }
    // Any thread: the lines, with their styles, the way each of their pieces would be logged.
    void log(const StyledLog &lines);
    // Appends the cached lines on the main queue and starts a new, empty cache.
    void flushCache();
    bool cached() const { return m_cached.load(); }
    void setCached(bool cached) { m_cached.store(cached); }

protected:
    // Builds the window's form; the default is a web view above a log view. Subclasses
    // build theirs (setupUi) and hand over their outlets.
    virtual void loadWindow();
    // After loadWindow(); subclasses call the base first.
    virtual void windowDidLoad();
    void setWebView(WebView *webView) { m_webView = webView; }
    // The pages the sheet's web view may show (set once); a link the author clicks to any other
    // page opens in the desktop's browser.
    void allowPages(const QList<QUrl> &pages);
    void setOutputTextView(StyledLogView *textView) { m_outputTextView = textView; }

    void aboutToBeginSheet() override { window(); }

private:
    void append(StyledLog &&lines);

    std::shared_ptr<ZNTVantory> m_parentPlugin;
    QString m_windowNibName;
    QPointer<WebView> m_webView;
    QPointer<StyledLogView> m_outputTextView;
    bool m_windowLoaded = false;
    std::atomic<bool> m_cached = false;
    QMutex m_cacheMutex;
    StyledLog m_cache;
};
