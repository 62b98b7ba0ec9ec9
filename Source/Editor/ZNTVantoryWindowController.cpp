#include "ZNTVantoryWindowController.h"

#include "Platform/Dispatch.h"
#include "Platform/Widgets/WebView.h"
#include "Source/ZNTVantory.h"

#include <QVBoxLayout>

ZNTVantoryWindowController::ZNTVantoryWindowController(std::shared_ptr<ZNTVantory> parentPlugin,
                                                       const QString &windowNibName, QWidget *parent)
    : Sheet(parent)
    , m_parentPlugin(std::move(parentPlugin))
    , m_windowNibName(windowNibName)
{
    setObjectName(windowNibName);
}

ZNTVantoryWindowController::ZNTVantoryWindowController(QWidget *parent)
    : Sheet(parent)
{}

ZNTVantoryWindowController::~ZNTVantoryWindowController() = default;

Sheet *ZNTVantoryWindowController::window()
{
    if (!m_windowLoaded) {
        m_windowLoaded = true;
        loadWindow();
        windowDidLoad();
    }
    return this;
}

void ZNTVantoryWindowController::loadWindow()
{
    auto *layout = new QVBoxLayout(this);
    auto *webView = new WebView(this);
    webView->setObjectName(QStringLiteral("webView"));
    auto *textView = new StyledLogView(this);
    textView->setObjectName(QStringLiteral("outputTextView"));
    layout->addWidget(webView, 2);
    layout->addWidget(textView, 1);
    setWebView(webView);
    setOutputTextView(textView);
}

void ZNTVantoryWindowController::windowDidLoad()
{
    // The cache exists from creation: lines a background task cached before the window was
    // first asked for wait for the flush instead of being dropped here.
    if (m_webView)
        m_webView->setDrawsBackground(false);
}

void ZNTVantoryWindowController::allowPages(const QList<QUrl> &pages)
{
    if (m_webView)
        m_webView->setAllowedPages(pages, [](const QUrl &url) { ZNTVantory::openURL(url.toString()); });
}

void ZNTVantoryWindowController::hideWindow()
{
    if (isSheetOpen())
        endSheet(0);
    else
        hide();
}

void ZNTVantoryWindowController::loadEmptyPage()
{
    window();
    if (m_webView)
        m_webView->loadHTMLString(QString(), QUrl());
}

void ZNTVantoryWindowController::log(QStringView text, bool bold, bool isError)
{
    const quint8 style = StyledLog::styleOf(bold, isError);
    if (cached()) {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.append(text, style);
        return;
    }
    StyledLog line;
    line.append(text, style);
    log(line);
}

void ZNTVantoryWindowController::log(const StyledLog &lines)
{
    if (cached()) {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.append(lines);
        return;
    }
    QPointer<ZNTVantoryWindowController> self(this);
    Dispatch::mainQueue().async([self, lines] {
        if (self)
            self->append(StyledLog(lines));
    });
}

void ZNTVantoryWindowController::flushCache()
{
    // The lines are taken now, so a line cached after this call waits for the next flush
    // instead of racing with the main queue.
    auto lines = std::make_shared<StyledLog>();
    {
        QMutexLocker lock(&m_cacheMutex);
        std::swap(*lines, m_cache);
    }
    QPointer<ZNTVantoryWindowController> self(this);
    Dispatch::mainQueue().async([self, lines] {
        if (self)
            self->append(std::move(*lines));
    });
}

void ZNTVantoryWindowController::append(StyledLog &&lines)
{
    window();
    // The view shares the log's text: however long, it is shown in one step.
    if (m_outputTextView)
        m_outputTextView->append(std::move(lines));
}
