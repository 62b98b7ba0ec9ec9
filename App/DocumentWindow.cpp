#include "DocumentWindow.h"

#include "ResourceTree.h"

#include "Host/RMHTML.h"
#include "Host/RWDocumentFile.h"
#include "Host/RWNotifications.h"
#include "Host/RWPluginClass.h"
#include "Host/SiteExporter.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Workspace.h"
#include "Source/ZNTVantory.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>

namespace {

void showError(const QString &titleKey, const QString &message)
{
    Alert alert;
    alert.title = ZNTVantory::bundle().localizedString(titleKey);
    alert.message = message;
    alert.style = Alert::Style::Critical;
    alert.runModal();
}

} // namespace

DocumentWindow::DocumentWindow(RWDocumentPtr document)
    : m_document(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_hostWindow = RWApplication::shared().addWindow(m_document);

    auto *splitter = new QSplitter(this);
    auto *left = new QSplitter(Qt::Vertical, splitter);
    m_pages = new QListWidget(left);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_resources = new ResourceTree(left);
    m_resources->setObjectName(QStringLiteral("resources"));
    m_editors = new QStackedWidget(splitter);
    m_placeholder = new QLabel(m_editors);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_editors->addWidget(m_placeholder);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 760});
    setCentralWidget(splitter);

    auto *dock = new QDockWidget(tr("Page Options"), this);
    dock->setObjectName(QStringLiteral("options"));
    m_options = new QStackedWidget(dock);
    m_noOptions = new QLabel(tr("No options for this page."), m_options);
    m_noOptions->setAlignment(Qt::AlignCenter);
    m_options->addWidget(m_noOptions);
    dock->setWidget(m_options);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    buildMenus();
    fillPages();
    fillResources();
    connect(m_pages, &QListWidget::currentRowChanged, this, &DocumentWindow::selectPage);
    NotificationCenter::defaultCenter().addObserver(
        this, RWDocumentPageDidChangeNotification, [this](const Notification &) { updateTitle(); },
        m_document.get());
    updateTitle();
    resize(1200, 760);
    // Start on the first shop page, where there is one.
    int first = 0;
    for (int i = 0; i < m_document->pages().size(); ++i) {
        if (m_document->pages().at(i)->plugin()) {
            first = i;
            break;
        }
    }
    if (!m_document->pages().isEmpty())
        m_pages->setCurrentRow(first);
}

DocumentWindow::~DocumentWindow()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    unloadPlugins();
}

DocumentWindow *DocumentWindow::openFile(const QString &path)
{
    QString error;
    RWDocumentPtr document = RWDocumentFile::read(path, &error);
    if (!document) {
        showError(QStringLiteral("HostOpenErrorTitle"), error);
        return nullptr;
    }
    auto *window = new DocumentWindow(document);
    window->show();
    return window;
}

DocumentWindow *DocumentWindow::openDemo()
{
    DocumentWindow *window = openFile(QStringLiteral(":/examples/demo.vsite"));
    if (window) {
        // The built-in copy cannot be written back: saving asks where to.
        window->m_document->setFilePath({});
        window->updateTitle();
    }
    return window;
}

void DocumentWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open…"), QKeySequence::Open, this, [] {
        const QString path =
            QFileDialog::getOpenFileName(nullptr, tr("Open Site"), {}, tr("Site documents (*.vsite)"));
        if (!path.isEmpty())
            openFile(path);
    });
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { save(); });
    file->addAction(tr("Save &As…"), QKeySequence::SaveAs, this, [this] { saveAs(); });
    file->addSeparator();
    file->addAction(tr("Pre&view in Browser"), this, [this] { preview(); });
    file->addAction(tr("&Publish…"), this, [this] { publish(); });
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
    QMenu *page = menuBar()->addMenu(tr("&Page"));
    page->addAction(tr("Add &Shop Page"), this, [this] { addShopPage(); });
}

void DocumentWindow::fillPages()
{
    m_pages->clear();
    for (const RWPagePtr &page : m_document->pages()) {
        QString text = page->title();
        if (page->plugin())
            text += tr(" — %1").arg(page->plugin()->className() == ZNTVantory::ClassName
                                        ? tr("shop page")
                                        : page->plugin()->className());
        else if (!page->storedPluginClass().isEmpty())
            text += tr(" — %1 (not loaded)").arg(page->storedPluginClass());
        m_pages->addItem(text);
    }
}

void DocumentWindow::fillResources()
{
    m_resources->setRoot(m_document->resources());
}

void DocumentWindow::updateTitle()
{
    const QString name =
        m_document->filePath().isEmpty() ? tr("Untitled") : QFileInfo(m_document->filePath()).fileName();
    setWindowTitle(tr("%1 (%2)[*] — vantory-host").arg(m_document->siteTitle(), name));
    setWindowModified(m_document->isDocumentEdited());
}

void DocumentWindow::selectPage(int row)
{
    if (row < 0 || row >= m_document->pages().size())
        return;
    const RWPagePtr page = m_document->pages().at(row);
    const RWAbstractPluginPtr plugin = page->plugin();
    QWidget *editor = nullptr;
    QWidget *options = nullptr;
    if (plugin) {
        plugin->pluginWasSelected();
        editor = plugin->userInteractionAndEditingView();
        options = plugin->optionsAndConfigurationView();
    }
    for (QWidget *view : {editor, options}) {
        if (view && !m_pluginViews.contains(view))
            m_pluginViews << view;
    }
    if (editor) {
        if (m_editors->indexOf(editor) < 0)
            m_editors->addWidget(editor);
        m_editors->setCurrentWidget(editor);
    } else {
        QString text = tr("<h2>%1</h2>").arg(page->title().toHtmlEscaped());
        if (const auto shop = std::dynamic_pointer_cast<ZNTVantory>(plugin))
            text += tr("<p>Shop page, products: %1.</p>").arg(shop->products()->count());
        else if (!page->storedPluginClass().isEmpty())
            text += tr("<p>The plug-in of this page (%1) is not available.</p>")
                        .arg(page->storedPluginClass().toHtmlEscaped());
        else
            text += tr("<p>A page without plug-in.</p>");
        m_placeholder->setText(text);
        m_editors->setCurrentWidget(m_placeholder);
    }
    if (options) {
        if (m_options->indexOf(options) < 0)
            m_options->addWidget(options);
        m_options->setCurrentWidget(options);
    } else {
        m_options->setCurrentWidget(m_noOptions);
    }
    statusBar()->showMessage(page->folder().isEmpty() ? page->fileName()
                                                      : page->folder() + QLatin1Char('/') + page->fileName());
}

bool DocumentWindow::save()
{
    if (m_document->filePath().isEmpty() || m_document->filePath().startsWith(QLatin1Char(':')))
        return saveAs();
    QString error;
    if (!RWDocumentFile::write(*m_document, m_document->filePath(), &error)) {
        showError(QStringLiteral("HostSaveErrorTitle"), error);
        return false;
    }
    updateTitle();
    return true;
}

bool DocumentWindow::saveAs()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save Site"),
                                                m_document->siteTitle() + QStringLiteral(".vsite"),
                                                tr("Site documents (*.vsite)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vsite");
    QString error;
    if (!RWDocumentFile::write(*m_document, path, &error)) {
        showError(QStringLiteral("HostSaveErrorTitle"), error);
        return false;
    }
    updateTitle();
    return true;
}

void DocumentWindow::addShopPage()
{
    const RWPluginClass *shopClass = RWPluginRegistry::shared().pluginClass(ZNTVantory::ClassName);
    const QList<RWAbstractPluginPtr> made = shopClass && shopClass->pluginsAvailable
                                                ? shopClass->pluginsAvailable()
                                                : QList<RWAbstractPluginPtr>();
    if (made.isEmpty())
        return;
    auto page = std::make_shared<RWPage>(tr("Shop"));
    page->setFolder(QStringLiteral("shop%1").arg(m_document->pages().size() + 1));
    m_document->addPage(page);
    page->setPlugin(made.first());
    m_document->pluginChanged(page);
    fillPages();
    m_pages->setCurrentRow(int(m_document->pages().size()) - 1);
}

void DocumentWindow::publish()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Publish Site Into"));
    if (folder.isEmpty())
        return;
    SiteExporter exporter(m_document);
    const SiteExporter::Result result = exporter.exportSite(folder, QStringLiteral("publish"));
    if (!result.ok) {
        showError(QStringLiteral("HostPublishErrorTitle"), result.problems.join(QLatin1Char('\n')));
        return;
    }
    statusBar()->showMessage(tr("Published %1 pages to %2").arg(result.pageFiles.size()).arg(folder));
}

void DocumentWindow::preview()
{
    const int row = m_pages->currentRow();
    if (row < 0 || row >= m_document->pages().size())
        return;
    // Each document previews into a folder of its own in the user's cache.
    const QByteArray key =
        QCryptographicHash::hash(m_document->filePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/vantory-host/preview/") + QString::fromLatin1(key);
    SiteExporter exporter(m_document);
    const SiteExporter::Result result = exporter.exportSite(folder, QStringLiteral("preview"));
    if (!result.ok) {
        showError(QStringLiteral("HostPublishErrorTitle"), result.problems.join(QLatin1Char('\n')));
        return;
    }
    const QString page = QDir(folder).filePath(RMHTML::publishedPathOfPage(*m_document->pages().at(row)));
    Workspace::shared().openURL(QUrl::fromLocalFile(page));
    statusBar()->showMessage(tr("Preview written to %1").arg(folder));
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (m_document->isDocumentEdited()) {
        const auto answer = QMessageBox::question(
            this, tr("Save changes?"),
            tr("The site “%1” has changes that are not saved.").arg(m_document->siteTitle()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
            event->ignore();
            return;
        }
    }
    unloadPlugins();
    event->accept();
}

void DocumentWindow::detachPluginViews()
{
    for (const QPointer<QWidget> &view : std::as_const(m_pluginViews)) {
        if (!view)
            continue;
        m_editors->removeWidget(view);
        m_options->removeWidget(view);
        view->hide();
        view->setParent(nullptr);
    }
    m_pluginViews.clear();
}

void DocumentWindow::unloadPlugins()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    detachPluginViews();
    for (const RWPagePtr &page : m_document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin())
            plugin->unloadPluginOnDocumentClose();
    }
    RWApplication::shared().removeWindow(m_hostWindow);
}
