#include "ZNTVantoryWindowController.h"

#include "Platform/Dispatch.h"
#include "Platform/Widgets/WebView.h"
#include "Source/ZNTVantory.h"

#include <QApplication>
#include <QTextCursor>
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
    auto *textView = new QTextEdit(this);
    textView->setObjectName(QStringLiteral("outputTextView"));
    textView->setReadOnly(true);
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

void ZNTVantoryWindowController::log(const QString &text, bool bold, bool isError)
{
    Line line{text, bold, isError};
    if (cached()) {
        QMutexLocker lock(&m_cacheMutex);
        m_cache.append(std::move(line));
        return;
    }
    QPointer<ZNTVantoryWindowController> self(this);
    Dispatch::mainQueue().async([self, line = std::move(line)] {
        if (self)
            self->append({line});
    });
}

void ZNTVantoryWindowController::flushCache()
{
    // The lines are taken now, so a line cached after this call waits for the next flush
    // instead of racing with the main queue.
    QList<Line> lines;
    {
        QMutexLocker lock(&m_cacheMutex);
        lines.swap(m_cache);
    }
    QPointer<ZNTVantoryWindowController> self(this);
    Dispatch::mainQueue().async([self, lines = std::move(lines)] {
        if (self)
            self->append(lines);
    });
}

void ZNTVantoryWindowController::append(const QList<Line> &lines)
{
    window();
    if (!m_outputTextView || lines.isEmpty())
        return;
    QTextCursor cursor(m_outputTextView->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    for (const Line &line : lines) {
        QTextCharFormat format;
        if (line.isError)
            format.setForeground(QColor(Qt::red));
        if (line.bold) {
            QFont font = QApplication::font();
            font.setBold(true);
            format.setFont(font);
        }
        cursor.insertText(line.text, format);
    }
    cursor.endEditBlock();
}
