#include "PagePreview.h"

#include "Host/RMHTML.h"
#include "Host/SiteExporter.h"
#include "Platform/Widgets/WebView.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace {

// Page files are shown through the view's own loading, whatever their extension (a .php page
// would otherwise be offered as a download).
bool isPageFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("php") || suffix == QLatin1String("html") ||
           suffix == QLatin1String("htm");
}

// Whether the file lies in the preview folder `root` (canonical paths).
bool isInside(const QString &root, const QString &path)
{
    return !root.isEmpty() && !path.isEmpty() && path.startsWith(root + u'/');
}

QString canonicalLocalPath(const QUrl &url)
{
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
}

} // namespace

// Lets the page load files of the preview folder only.
class PreviewRequestFilter final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void setRoot(const QString &root) { m_root = root; }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (info.requestUrl().scheme() != QLatin1String("data") &&
            !isInside(m_root, canonicalLocalPath(info.requestUrl())))
            info.block(true);
    }

private:
    QString m_root;
};

// Goes nowhere by itself: a link to another page of the preview is handed to the preview to
// show, any other navigation is refused.
class PreviewPage final : public QWebEnginePage {
public:
    PreviewPage(QObject *parent, std::function<void(const QString &)> openPage)
        : QWebEnginePage(parent)
        , m_openPage(std::move(openPage))
    {}
    void setRoot(const QString &root) { m_root = root; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type);
        // The preview's own loads of a page's text.
        if (url.scheme() == QLatin1String("data"))
            return true;
        const QString path = canonicalLocalPath(url);
        if (isMainFrame && isInside(m_root, path) && isPageFile(path))
            QTimer::singleShot(0, parent(), [open = m_openPage, path] { open(path); });
        return false;
    }

private:
    std::function<void(const QString &)> m_openPage;
    QString m_root;
};

PagePreview::PagePreview(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_view = new WebView(this);
    m_view->setObjectName(QStringLiteral("previewView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new PreviewPage(this, [this](const QString &path) { showFile(path); });
    m_filter = new PreviewRequestFilter(this);
    m_page->setUrlRequestInterceptor(m_filter);
    m_view->setPage(m_page);
    layout->addWidget(m_view, 1);
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("previewAddress"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setContentsMargins(6, 0, 6, 2);
    layout->addWidget(m_address);
    connect(m_view, &QWebEngineView::loadFinished, this, &PagePreview::pageShown);
}

PagePreview::~PagePreview()
{
    // The page outlives the filter otherwise.
    m_page->setUrlRequestInterceptor(nullptr);
}

void PagePreview::showPage(const RWDocumentPtr &document, const RWPagePtr &page, const QString &folder)
{
    if (!document || !page) {
        clear();
        return;
    }
    SiteExporter exporter(document);
    const SiteExporter::Result result = exporter.exportSite(folder, QStringLiteral("preview"));
    if (!result.ok) {
        showMessage(tr("The preview could not be written"), result.problems.join(u'\n'));
        return;
    }
    m_root = QFileInfo(folder).canonicalFilePath();
    m_filter->setRoot(m_root);
    m_page->setRoot(m_root);
    showFile(QDir(folder).filePath(RMHTML::publishedPathOfPage(*page)));
}

void PagePreview::clear()
{
    m_shownFile.clear();
    m_address->clear();
    m_view->loadHTMLString(QString());
}

void PagePreview::showFile(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    QFile file(canonical);
    if (!isInside(m_root, canonical) || !file.open(QIODevice::ReadOnly)) {
        showMessage(tr("Nothing to preview"), tr("The preview holds no file %1.").arg(path));
        return;
    }
    m_shownFile = canonical;
    m_address->setText(QDir(m_root).relativeFilePath(canonical));
    // Relative addresses of the page resolve against its own file.
    m_view->loadHTMLString(QString::fromUtf8(file.readAll()), QUrl::fromLocalFile(canonical));
}

void PagePreview::showMessage(const QString &title, const QString &text)
{
    m_shownFile.clear();
    m_address->clear();
    m_view->loadHTMLString(QStringLiteral("<!DOCTYPE html><html><body style=\"font-family: sans-serif\">"
                                          "<h2>%1</h2><pre>%2</pre></body></html>")
                               .arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}
