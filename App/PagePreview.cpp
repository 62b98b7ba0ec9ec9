/*
 * Exports the whole site into one folder and shows a single page of it in a web view kept to that
 * folder. showPage runs the export and passes the page's published path to showFile, which loads
 * the file's text under its own address. A failed export or an unreadable file ends in showMessage
 * instead. Links to PHP pages come back from the view and take the same way through showFile. The
 * shown file and the address label are set and cleared together.
 */
#include "PagePreview.h"

#include "Host/RMHTML.h"
#include "Host/SiteExporter.h"
#include "Platform/Widgets/WebView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

PagePreview::PagePreview(const QString &folder, QWidget *parent)
    : QWidget(parent)
    , m_folder(folder)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_view = new WebView(this);
    m_view->setObjectName(QStringLiteral("previewView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    QDir().mkpath(m_folder);
    m_view->setAllowedPages({QUrl::fromLocalFile(QFileInfo(m_folder).absoluteFilePath() + u'/')});
    // A link to a PHP page of the preview: shown as the page it is.
    connect(
        m_view, &WebView::localPageRequested, this, [this](const QUrl &url) { showFile(url.toLocalFile()); },
        Qt::QueuedConnection);
    // A link followed inside the view does not pass through showFile, so the file and label are
    // brought up to date here. Other addresses leave both as they are.
    connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        if (url.isLocalFile() && m_view->isAllowedPage(url)) {
            m_shownFile = QFileInfo(url.toLocalFile()).canonicalFilePath();
            m_address->setText(QDir(m_folder).relativeFilePath(m_shownFile));
        }
    });
    layout->addWidget(m_view, 1);
    m_address = new QLabel(this);
    m_address->setObjectName(QStringLiteral("previewAddress"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_address->setContentsMargins(6, 0, 6, 2);
    layout->addWidget(m_address);
    connect(m_view, &QWebEngineView::loadFinished, this, &PagePreview::pageShown);
}

void PagePreview::showPage(const RWDocumentPtr &document, const RWPagePtr &page)
{
    if (!document || !page) {
        clear();
        return;
    }
    SiteExporter exporter(document);
    const SiteExporter::Result result = exporter.exportSite(m_folder, QStringLiteral("preview"));
    if (!result.ok) {
        showMessage(tr("The preview could not be written"), result.problems.join(u'\n'));
        return;
    }
    showFile(QDir(m_folder).filePath(RMHTML::publishedPathOfPage(*page)));
}

void PagePreview::clear()
{
    m_shownFile.clear();
    m_address->clear();
    m_view->loadHTMLString(QString());
}

void PagePreview::showFile(const QString &path)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    QFile file(path);
    // The address is tested before the file is opened, so a path outside the allowed pages is not
    // read.
    if (!m_view->isAllowedPage(url) || !file.open(QIODevice::ReadOnly)) {
        showMessage(tr("Nothing to preview"), tr("The preview holds no file %1.").arg(path));
        return;
    }
    // Taken after the file has opened, because the canonical path of a missing file is empty.
    m_shownFile = QFileInfo(path).canonicalFilePath();
    m_address->setText(QDir(m_folder).relativeFilePath(m_shownFile));
    // The page's text under its own address, so that its relative addresses resolve.
    m_view->loadHTMLString(QString::fromUtf8(file.readAll()), url);
}

void PagePreview::showMessage(const QString &title, const QString &text)
{
    m_shownFile.clear();
    m_address->clear();
    // Both texts are escaped, since paths and problems may hold < or &. The pre element keeps the
    // line breaks that showPage joins the problems with.
    m_view->loadHTMLString(QStringLiteral("<!DOCTYPE html><html><body style=\"font-family: sans-serif\">"
                                          "<h2>%1</h2><pre>%2</pre></body></html>")
                               .arg(title.toHtmlEscaped(), text.toHtmlEscaped()));
}
