/*
 * Shows one site in a main window, with its pages and resources at the left, the editor or the
 * preview in the middle and the inspector in a dock. Selecting a page is the centre of it: the
 * page's plug-in is asked for its editor and options widgets, which are placed in the window and
 * remembered per page. Changes to the document come back as notifications that renew the title
 * and, in preview mode, start a short timer before the preview is redrawn. Saving, publishing and
 * closing first commit the field being edited. The plug-ins' widgets are only borrowed, so they
 * are taken out of the window before the plug-ins are unloaded, which happens once, on closing or
 * at the latest in the destructor.
 */
#include "DocumentWindow.h"

#include "PageInspector.h"
#include "PagePreview.h"
#include "ResourceTree.h"
#include "SiteSettingsSheet.h"

#include "Host/FolderCopy.h"
#include "Host/RMHTML.h"
#include "Host/RWDocumentFile.h"
#include "Host/RWNotifications.h"
#include "Host/RWPluginClass.h"
#include "Host/SiteExporter.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Panels.h"
#include "Platform/Workspace.h"
#include "Source/ZNTVantory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace {

// The title is a key looked up in the shop plug-in's bundle, while the message is shown as given,
// already worded for the author.
void showError(const QString &titleKey, const QString &message)
{
    Alert alert;
    alert.title = ZNTVantory::bundle().localizedString(titleKey);
    alert.message = message;
    alert.style = Alert::Style::Critical;
    alert.runModal();
}

// Asks before something leaves the site; answers whether the author chose Remove.
bool confirmRemoval(const QString &title, const QString &message)
{
    Alert alert;
    alert.title = title;
    alert.message = message;
    // The order of the buttons decides the answer: Remove comes first and is therefore the
    // FirstButtonReturn compared below.
    alert.buttons = {DocumentWindow::tr("Remove"), DocumentWindow::tr("Cancel")};
    return alert.runModal() == Alert::FirstButtonReturn;
}

// A page's line in the page list: its title and what serves it.
QString pageLine(const RWPage &page)
{
    QString text = page.title();
    // Three cases: a loaded plug-in is named, a stored class without a loaded plug-in is marked as
    // not loaded, and a plain page shows its title alone. A shop page titled Shop reads "Shop —
    // shop page".
    if (const RWAbstractPluginPtr plugin = page.plugin())
        text += QObject::tr(" — %1").arg(
            plugin->className() == ZNTVantory::ClassName ? QObject::tr("shop page") : plugin->className());
    else if (!page.storedPluginClass().isEmpty())
        text += QObject::tr(" — %1 (not loaded)").arg(page.storedPluginClass());
    return text;
}

// Set while Quit closes the windows one after the other.
bool s_quitting = false;

// What the edit tab shows of a page that has no editor.
QString pageDescription(const RWPage &page)
{
    // The label shows this as rich text, so the title is escaped; a title containing a less-than
    // sign could otherwise be read as the start of a tag.
    QString text = QObject::tr("<h2>%1</h2>").arg(page.title().toHtmlEscaped());
    if (const auto shop = std::dynamic_pointer_cast<ZNTVantory>(page.plugin()))
        text += QObject::tr("<p>Shop page, products: %1.</p>").arg(shop->products()->count());
    else if (!page.storedPluginClass().isEmpty())
        text += QObject::tr("<p>The plug-in of this page (%1) is not available.</p>")
                    .arg(page.storedPluginClass().toHtmlEscaped());
    else
        text += QObject::tr("<p>A page without plug-in.</p>");
    return text;
}

} // namespace

DocumentWindow::DocumentWindow(RWDocumentPtr document)
    : m_document(std::move(document))
{
    // The window deletes itself once a close is accepted. Nobody else owns it, so pointers
    // returned by the open functions are not to be deleted, and callbacks that may run later hold
    // a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Registers the window with the shared application; the handle is kept because unloadPlugins
    // has to give it back.
    m_hostWindow = RWApplication::shared().addWindow(m_document);

    auto *splitter = new QSplitter(this);
    auto *left = new QSplitter(Qt::Vertical, splitter);
    m_pages = new QListWidget(left);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_resources = new ResourceTree(left);
    m_resources->setObjectName(QStringLiteral("resources"));

    m_modes = new QTabWidget(splitter);
    m_modes->setObjectName(QStringLiteral("modes"));
    m_modes->setDocumentMode(true);
    m_editors = new QStackedWidget;
    m_editors->setObjectName(QStringLiteral("editors"));
    m_placeholder = new QLabel(m_editors);
    m_placeholder->setObjectName(QStringLiteral("pagePlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // The placeholder stays in the stack for the window's whole life and is shown for pages
    // without an editor and for an empty selection.
    m_editors->addWidget(m_placeholder);
    m_modes->addTab(m_editors, tr("Edit"));
    // The preview folder is worked out once, from the path the document has now. Saving under
    // another name later does not move it.
    m_preview = new PagePreview(previewFolder());
    m_modes->addTab(m_preview, tr("Preview"));
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 760});
    setCentralWidget(splitter);

    // Created before the menus, which look up the window's docks and use this one's toggle action.
    m_inspectorDock = new QDockWidget(tr("Page Inspector"), this);
    m_inspectorDock->setObjectName(QStringLiteral("options"));
    m_inspector = new PageInspector(m_inspectorDock);
    m_inspectorDock->setWidget(m_inspector);
    addDockWidget(Qt::RightDockWidgetArea, m_inspectorDock);

    // Restarted by each change in preview mode, so a run of quick edits leads to one redraw, 300
    // ms after the last of them.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(300);
    connect(m_previewTimer, &QTimer::timeout, this, &DocumentWindow::refreshPreview);

    // Menus and lists are filled before the signals are connected: selectPage needs the page
    // actions that buildPageMenu collects, and must not run while the window is half built.
    buildMenus();
    fillPages();
    fillResources();
    connect(m_pages, &QListWidget::currentRowChanged, this, &DocumentWindow::selectPage);
    connect(m_pages, &QListWidget::itemDoubleClicked, this, &DocumentWindow::renamePage);
    connect(m_modes, &QTabWidget::currentChanged, this, &DocumentWindow::modeChanged);
    connect(m_inspector, &PageInspector::pageEdited, this, [this](const RWPagePtr &page) {
        // Refilling the list and restoring its row would count as a new selection and run
        // selectPage again, in the middle of an edit in the inspector. The signals are blocked
        // until the row is back.
        m_pages->blockSignals(true);
        fillPages();
        m_pages->setCurrentRow(int(m_document->pages().indexOf(page)));
        m_pages->blockSignals(false);
        // The placeholder text contains the page's title and has to follow it; a plug-in's editor
        // is left alone.
        if (m_editors->currentWidget() == m_placeholder)
            m_placeholder->setText(pageDescription(*page));
        statusBar()->showMessage(RMHTML::publishedPathOfPage(*page));
        // Comes last, so that the observers of the change find the list and the status bar already
        // up to date.
        m_document->pageChanged(page);
    });
    observeDocument();
    updateTitle();
    resize(1200, 760);
    // Start on the first shop page, where there is one.
    int first = 0;
    // Without any plug-in page the search leaves first at 0, and the window starts on the first
    // page.
    for (int i = 0; i < m_document->pages().size(); ++i) {
        if (m_document->pages().at(i)->plugin()) {
            first = i;
            break;
        }
    }
    // Setting the row reaches selectPage through the list's signal. An empty list sends none, so
    // the empty state has to be set up by a direct call.
    if (!m_document->pages().isEmpty())
        m_pages->setCurrentRow(first);
    else
        selectPage(-1);
}

DocumentWindow::~DocumentWindow()
{
    // The observers go first, so that a notification posted while the plug-ins unload does not
    // call into a window that is being destroyed. After a normal close the second call does
    // nothing.
    NotificationCenter::defaultCenter().removeObserver(this);
    unloadPlugins();
}

void DocumentWindow::observeDocument()
{
    // The observers are registered for this document, so that changes in another window's site do
    // not touch this one.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        this, RWDocumentPageDidChangeNotification,
        [this](const Notification &) {
            updateTitle();
            schedulePreview();
        },
        m_document.get());
    // The page inspector is the plug-ins' settings: they ask for it and may hide it.
    center.addObserver(
        this, RWPluginSettingsRequestNotification,
        [this](const Notification &) {
            m_inspectorDock->show();
            m_inspectorDock->raise();
        },
        m_document.get());
    center.addObserver(
        this, RWDocumentHidePageInspectorNotification,
        [this](const Notification &) { m_inspectorDock->hide(); }, m_document.get());
    // Mirrors the dock's visibility into the document however it came about: by a plug-in's
    // request, the View menu or the dock's own close button.
    connect(m_inspectorDock, &QDockWidget::visibilityChanged, this,
            [this](bool visible) { m_document->setPageInfoVisible(visible); });
}

// Returns null after the reason has been shown, so a caller has no error to report itself.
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
        // The title was made while the document still had its built-in path; with the path cleared
        // it now says Untitled.
        window->updateTitle();
    }
    return window;
}

DocumentWindow *DocumentWindow::openNew()
{
    auto document = std::make_shared<RWDocument>();
    document->setSiteTitle(tr("Untitled Site"));
    auto *window = new DocumentWindow(document);
    window->show();
    return window;
}

void DocumentWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New Site"), QKeySequence::New, this, [] { openNew(); });
    file->addAction(tr("&Open…"), QKeySequence::Open, this, [] {
        OpenPanel panel;
        panel.allowedFileTypes = {QStringLiteral("vsite")};
        panel.message = tr("Open Site");
        panel.beginSheetModal([](int returnCode, const QStringList &paths) {
            if (returnCode == OpenPanel::OKButton && !paths.isEmpty())
                openFile(paths.first());
        });
    });
    file->addSeparator();
    // Wrapped in a lambda because save takes a callback, which is left empty when the menu calls
    // it.
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { save(); });
    // Not every platform theme has a key for Save As.
    const QList<QKeySequence> saveAsKeys = QKeySequence::keyBindings(QKeySequence::SaveAs);
    file->addAction(tr("Save &As…"),
                    saveAsKeys.isEmpty() ? QKeySequence(tr("Ctrl+Shift+S")) : saveAsKeys.first(), this,
                    [this] { saveAs(); });
    file->addSeparator();
    file->addAction(tr("Pre&view in Browser"), QKeySequence(tr("Ctrl+Shift+R")), this,
                    [this] { previewInBrowser(); });
    file->addAction(tr("&Publish…"), QKeySequence(tr("Ctrl+Shift+P")), this, [this] { publish(); });
    file->addSeparator();
    file->addAction(tr("&Close"), QKeySequence::Close, this, &QWidget::close);
    QAction *quit = file->addAction(tr("&Quit"), QKeySequence::Quit, this, [] { DocumentWindow::quit(); });
    // The role lets platforms with an application menu, such as macOS, put Quit where users expect
    // it.
    quit->setMenuRole(QAction::QuitRole);

    QMenu *view = menuBar()->addMenu(tr("&View"));
    m_previewAction = view->addAction(tr("&Preview"));
    m_previewAction->setCheckable(true);
    m_previewAction->setShortcut(QKeySequence(tr("Ctrl+R")));
    // Listens to triggered, which is sent when the user activates the action but not when
    // modeChanged sets its check mark. That keeps the menu and the tabs from calling each other in
    // a circle.
    connect(m_previewAction, &QAction::triggered, this,
            [this](bool on) { setMode(on ? RWDocumentViewModePreview : RWDocumentViewModeEdit); });
    view->addSeparator();
    // Every dock can be brought back once closed.
    for (QDockWidget *dock : findChildren<QDockWidget *>())
        view->addAction(dock->toggleViewAction());
    // The same action object that the loop has just put into the menu, so the shortcut appears
    // there too.
    QAction *inspector = m_inspectorDock->toggleViewAction();
    inspector->setShortcut(QKeySequence(tr("Ctrl+Alt+I")));

    buildPageMenu(menuBar()->addMenu(tr("&Page")));
    buildSiteMenu(menuBar()->addMenu(tr("&Site")));
}

void DocumentWindow::buildSiteMenu(QMenu *menu)
{
    menu->addAction(tr("Site Se&ttings…"), this, [this] { editSiteSettings(); });
    menu->addSeparator();
    QAction *add = menu->addAction(tr("&Add Resources…"), this, [this] { addResources(); });
    QAction *remove = menu->addAction(tr("&Remove Resource…"), this, [this] { removeResource(); });
    remove->setEnabled(false);
    // The resource list offers them too; removing needs a selected resource.
    m_resources->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Menu and context menu share the action objects, so enabling or disabling one takes effect in
    // both places.
    m_resources->addActions({add, remove});
    connect(m_resources, &QTreeWidget::currentItemChanged, remove, [this, remove](QTreeWidgetItem *item) {
        // The cast fails for folders, so Remove stays disabled while a folder is selected.
        remove->setEnabled(bool(std::dynamic_pointer_cast<RWSiteResource>(m_resources->objectForItem(item))));
    });
}

void DocumentWindow::buildPageMenu(QMenu *menu)
{
    QAction *add = menu->addAction(tr("Add &Page"), this, [this] { addPage(false); });
    QAction *addShop = menu->addAction(tr("Add &Shop Page"), this, [this] { addPage(true); });
    menu->addSeparator();
    QAction *rename = menu->addAction(tr("&Rename Page…"), this, [this] { renamePage(); });
    rename->setShortcut(QKeySequence(Qt::Key_F2));
    // F2 works while the focus is inside a widget that holds the action. Adding the action to the
    // window at the end of this method extends that from the page list to the rest of the window.
    rename->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction *remove = menu->addAction(tr("Re&move Page…"), this, [this] { removePage(); });
    // The page list offers them too; renaming and removing need a selected page.
    m_pages->addActions({add, addShop, rename, remove});
    // These two are switched on and off by selectPage; the two actions that add pages stay
    // enabled, also on a site without pages.
    m_pageActions = {rename, remove};
    addAction(rename);
}

QString DocumentWindow::mode() const
{
    // The current tab is the one record of the mode; there is no separate field that could get out
    // of step with it.
    return m_modes->currentWidget() == m_preview ? RWDocumentViewModePreview : RWDocumentViewModeEdit;
}

// A mode other than preview means the edit tab. The follow-up work is done by modeChanged when the
// tab really changes, so setting the current mode again has no effect.
void DocumentWindow::setMode(const QString &mode)
{
    m_modes->setCurrentWidget(mode == RWDocumentViewModePreview ? static_cast<QWidget *>(m_preview)
                                                                : m_editors);
}

void DocumentWindow::modeChanged()
{
    const QString current = mode();
    m_previewAction->setChecked(current == RWDocumentViewModePreview);
    // The notification goes out before the preview is drawn, so the plug-ins know of the switch by
    // the time their page is shown.
    NotificationCenter::defaultCenter().postNotification(
        RWDocumentViewDidSwitchTabs, m_document.get(),
        Dictionary::create({{RWDocumentViewDidSwitchTabsUserInfoKeyMode, current}}));
    if (current == RWDocumentViewModePreview)
        refreshPreview();
}

void DocumentWindow::schedulePreview()
{
    // Nothing is queued in edit mode, because switching to the preview redraws it anyway.
    if (mode() == RWDocumentViewModePreview)
        m_previewTimer->start();
}

void DocumentWindow::refreshPreview()
{
    // Drops a waiting redraw, since this call does its work. Callers need not check the mode
    // themselves: selectPage calls this in edit mode too, and it ends at the next test.
    m_previewTimer->stop();
    if (mode() != RWDocumentViewModePreview)
        return;
    m_preview->showPage(m_document, selectedPage());
}

QString DocumentWindow::previewFolder() const
{
    // Each document previews into a folder of its own in the user's cache.
    const QString key = m_document->filePath().isEmpty()
                            ? QStringLiteral("untitled-%1").arg(quintptr(m_document.get()), 0, 16)
                            : m_document->filePath();
    // The first 12 hex digits give a short folder name without path separators. A saved site gets
    // the same folder each time it is opened; an unsaved one is told apart by its document's
    // address in memory.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    // A preview holds what the site publishes, the plug-ins' data files too: the user's own.
    const QString previews = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                             QStringLiteral("/vantory-host/preview");
    QString error;
    if (!FolderCopy::makePrivateFolder(previews, &error))
        Log::write(QStringLiteral("The preview folder is not private: %1").arg(error));
    return previews + u'/' + QString::fromLatin1(hash);
}

void DocumentWindow::fillPages()
{
    // Clearing the list loses the current row, so the methods that refill it set the row again
    // afterwards.
    m_pages->clear();
    for (const RWPagePtr &page : m_document->pages())
        m_pages->addItem(pageLine(*page));
}

void DocumentWindow::fillResources()
{
    m_resources->setRoot(m_document->resources());
}

void DocumentWindow::updateTitle()
{
    const QString name =
        m_document->filePath().isEmpty() ? tr("Untitled") : QFileInfo(m_document->filePath()).fileName();
    // Qt replaces the [*] with a mark while the window counts as modified, for example "Corner
    // Bakery (bakery.vsite)*". Both texts go into a single arg call, so a %2 inside a site title
    // is not taken for a placeholder.
    setWindowTitle(tr("%1 (%2)[*] — vantory-host").arg(m_document->siteTitle(), name));
    setWindowModified(m_document->isDocumentEdited());
}

RWPagePtr DocumentWindow::selectedPage() const
{
    const int row = m_pages->currentRow();
    // Null without a selection, and also when the row lies beyond the document's pages, as it can
    // between removing a page and refilling the list.
    return row >= 0 && row < m_document->pages().size() ? m_document->pages().at(row) : nullptr;
}

void DocumentWindow::selectPage(int row)
{
    // The list's selection is the page shown: selecting there comes back here.
    if (row != m_pages->currentRow() && row >= 0 && row < m_pages->count()) {
        m_pages->setCurrentRow(row);
        return;
    }
    // Set before the early return below, so that renaming and removing are also switched off when
    // nothing is selected.
    for (QAction *action : std::as_const(m_pageActions))
        action->setEnabled(row >= 0 && row < m_document->pages().size());
    if (row < 0 || row >= m_document->pages().size()) {
        // An empty site gets a hint on how to go on; a site that has pages but no selected row
        // shows nothing.
        m_placeholder->setText(
            m_document->pages().isEmpty()
                ? tr("<h2>This site has no pages yet</h2><p>Add one from the Page menu.</p>")
                : QString());
        m_editors->setCurrentWidget(m_placeholder);
        m_inspector->setPage({}, nullptr);
        m_preview->clear();
        return;
    }
    const RWPagePtr page = m_document->pages().at(row);
    const RWAbstractPluginPtr plugin = page->plugin();
    QWidget *editor = nullptr;
    QWidget *options = nullptr;
    if (plugin) {
        // The plug-in is told of its selection before it is asked for its two widgets, either of
        // which may be null.
        plugin->pluginWasSelected();
        editor = plugin->userInteractionAndEditingView();
        options = plugin->optionsAndConfigurationView();
    }
    // Remembers which widgets the page's plug-in has lent, for detachViews. Guarded pointers are
    // used because a plug-in may delete a widget itself, and the contains test keeps a page
    // selected again from being listed twice.
    QList<QPointer<QWidget>> &views = m_pluginViews[page.get()];
    for (QWidget *view : {editor, options}) {
        if (view && !views.contains(view))
            views << view;
    }
    if (editor) {
        // An editor enters the stack on the first visit to its page and stays there, so coming
        // back only switches to it.
        if (m_editors->indexOf(editor) < 0)
            m_editors->addWidget(editor);
        m_editors->setCurrentWidget(editor);
    } else {
        m_placeholder->setText(pageDescription(*page));
        m_editors->setCurrentWidget(m_placeholder);
    }
    // Called for pages without options too, so that the previous page's settings do not stay in
    // the inspector.
    m_inspector->setPage(page, options);
    statusBar()->showMessage(RMHTML::publishedPathOfPage(*page));
    refreshPreview();
}

void DocumentWindow::commitEditing()
{
    // Fields commit when they lose focus; a shortcut or the window's close button leaves the
    // focus where it is. An inactive window's field committed when the window lost the focus.
    QWidget *focus = QApplication::focusWidget();
    // With the focus nowhere or in another window there is nothing to commit here, and the focus
    // must not be pulled away from there.
    if (!focus || !isAncestorOf(focus))
        return;
    // Losing the focus makes the field commit its text; giving it back lets the author type on
    // where they were.
    focus->clearFocus();
    focus->setFocus(Qt::OtherFocusReason);
}

// Without a file of its own, or with a path starting with a colon, which Qt reserves for read-only
// built-in resources, the document goes through saveAs. The callback is passed along, so that it
// gets one answer on either route.
void DocumentWindow::save(const std::function<void(bool)> &done)
{
    commitEditing();
    if (m_document->filePath().isEmpty() || m_document->filePath().startsWith(QLatin1Char(':'))) {
        saveAs(done);
        return;
    }
    const bool saved = writeTo(m_document->filePath());
    if (done)
        done(saved);
}

void DocumentWindow::saveAs(const std::function<void(bool)> &done)
{
    commitEditing();
    SavePanel panel;
    panel.allowedFileTypes = {QStringLiteral("vsite")};
    panel.message = tr("Save Site");
    panel.nameFieldStringValue = m_document->siteTitle() + QStringLiteral(".vsite");
    // The panel answers through a callback, and the window may be gone by then; the guarded
    // pointer turns null in that case.
    QPointer<DocumentWindow> self(this);
    panel.beginSheetModal([self, done](int returnCode, QString path) {
        // Stays false when the panel is cancelled or the window is gone. The callback runs in
        // those cases as well, which closeEvent needs in order to end a quit.
        bool saved = false;
        if (self && returnCode == SavePanel::OKButton && !path.isEmpty()) {
            // The extension is added only where there is none: bakery becomes bakery.vsite, while
            // bakery.txt is kept as typed.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".vsite");
            saved = self->writeTo(path);
        }
        if (done)
            done(saved);
    });
}

// Shows a failure itself, so its callers pass on no more than the result.
bool DocumentWindow::writeTo(const QString &path)
{
    QString error;
    if (!RWDocumentFile::write(*m_document, path, &error)) {
        showError(QStringLiteral("HostSaveErrorTitle"), error);
        return false;
    }
    updateTitle();
    return true;
}

QString DocumentWindow::unusedFolder(const QString &stem) const
{
    // Tries the bare name first and then numbers from 2: shop, shop2, shop3. The search ends
    // because the site has a limited number of pages.
    for (int n = 1;; ++n) {
        const QString folder = n == 1 ? stem : stem + QString::number(n);
        // Held in a variable so that begin and end belong to the same list.
        const auto pages = m_document->pages();
        if (std::none_of(pages.begin(), pages.end(),
                         [&](const RWPagePtr &p) { return p->folder() == folder; }))
            return folder;
    }
}

void DocumentWindow::addPage(bool shop)
{
    RWAbstractPluginPtr plugin;
    if (shop) {
        // The shop class may be missing from the registry or have no function for making plug-ins;
        // both cases yield an empty list, and the method returns before the document has been
        // touched.
        const RWPluginClass *shopClass = RWPluginRegistry::shared().pluginClass(ZNTVantory::ClassName);
        const QList<RWAbstractPluginPtr> made = shopClass && shopClass->pluginsAvailable
                                                    ? shopClass->pluginsAvailable()
                                                    : QList<RWAbstractPluginPtr>();
        if (made.isEmpty())
            return;
        plugin = made.first();
    }
    auto page = std::make_shared<RWPage>(shop ? tr("Shop") : tr("Untitled"));
    page->setFolder(unusedFolder(shop ? QStringLiteral("shop") : QStringLiteral("page")));
    m_document->addPage(page);
    if (plugin)
        page->setPlugin(plugin);
    m_document->pageChanged(page);
    fillPages();
    // The new page is the last one. Selecting its row runs selectPage, which opens its editor.
    m_pages->setCurrentRow(int(m_document->pages().size()) - 1);
    // A plain page goes straight to having its title edited, whereas a shop page keeps the title
    // Shop.
    if (!shop)
        renamePage();
}

void DocumentWindow::renamePage()
{
    if (!selectedPage())
        return;
    // The title is edited in the inspector, so a closed or covered dock has to come to the front
    // first.
    m_inspectorDock->show();
    m_inspectorDock->raise();
    m_inspector->editTitle();
}

void DocumentWindow::removePage()
{
    const int row = m_pages->currentRow();
    const RWPagePtr page = selectedPage();
    if (!page)
        return;
    if (!confirmRemoval(tr("Remove the page “%1”?").arg(page->title()),
                        tr("The page and everything on it leave the site when it is saved next.")))
        return;
    // The widgets leave the window first, then the page leaves the document, and the plug-in is
    // unloaded last. The local pointer keeps the plug-in alive in between.
    detachViews(page.get());
    const RWAbstractPluginPtr plugin = page->plugin();
    m_document->removePage(page);
    if (plugin)
        plugin->unloadPluginOnDocumentClose();
    // Passes no page, because the one that changed is no longer part of the site.
    m_document->pageChanged({});
    fillPages();
    // The page that moves up into the gap is selected, or the new last one. With three pages,
    // removing row 0 selects row 0 again, and removing row 2 selects row 1.
    const int next = qMin(row, int(m_document->pages().size()) - 1);
    m_pages->setCurrentRow(next);
    // The refilled list already has no current row, so setting -1 sends no signal and the empty
    // state must be requested directly.
    if (next < 0)
        selectPage(-1);
}

RWSiteFolderPtr DocumentWindow::folderOfItem(const QTreeWidgetItem *item) const
{
    // Walks up the tree until it meets a folder: a folder's item stands for itself, a resource's
    // item for the folder around it, and no item for the site's root folder.
    if (!item)
        return m_document->resources();
    if (auto folder = std::dynamic_pointer_cast<RWSiteFolder>(m_resources->objectForItem(item)))
        return folder;
    return folderOfItem(item->parent());
}

void DocumentWindow::addResources()
{
    OpenPanel panel;
    panel.allowsMultipleSelection = true;
    panel.message = tr("Add Resources");
    QPointer<DocumentWindow> self(this);
    panel.beginSheetModal([self](int returnCode, const QStringList &paths) {
        if (!self || returnCode != OpenPanel::OKButton || paths.isEmpty())
            return;
        // Read when the panel answers, so the files go into the folder selected at that moment.
        const RWSiteFolderPtr folder = self->folderOfItem(self->m_resources->currentItem());
        QStringList problems;
        int added = 0;
        for (const QString &path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // A file that cannot be opened is noted and skipped; the others are still added,
                // and the problems are reported together at the end.
                problems << tr("%1: %2").arg(path, file.errorString());
                continue;
            }
            // Two resources of one name in a folder would be published to one file.
            const QFileInfo info(path);
            QString name = info.fileName();
            // Asks the folder afresh on each call, so files added earlier in the same round count
            // as well. Subfolders are among the children, so their names are taken too.
            const auto taken = [&folder](const QString &candidate) {
                const QList<ObjectPtr> children = folder->children();
                return std::any_of(children.begin(), children.end(), [&](const ObjectPtr &child) {
                    const Value childName = child->value(QStringLiteral("name"));
                    return childName.toString() == candidate;
                });
            };
            // The number goes before the last extension: a second rye.jpg becomes "rye 2.jpg", the
            // next "rye 3.jpg". A name without an extension gets the number at its end.
            for (int n = 2; taken(name); ++n) {
                name = info.completeBaseName() + u' ' + QString::number(n) +
                       (info.suffix().isEmpty() ? QString() : u'.' + info.suffix());
            }
            folder->addChild(std::make_shared<RWSiteResource>(name, file.readAll()));
            ++added;
        }
        // List and document are updated once for the whole batch, and not at all when no file
        // could be added.
        if (added > 0) {
            self->fillResources();
            self->m_document->pageChanged({});
        }
        if (!problems.isEmpty()) {
            Alert alert;
            alert.title = tr("These files could not be added to the site");
            alert.message = problems.join(u'\n');
            alert.style = Alert::Style::Critical;
            alert.runModal();
        }
    });
}

void DocumentWindow::removeResource()
{
    QTreeWidgetItem *item = m_resources->currentItem();
    const auto resource = std::dynamic_pointer_cast<RWSiteResource>(m_resources->objectForItem(item));
    if (!resource)
        return;
    if (!confirmRemoval(tr("Remove the resource “%1”?").arg(resource->name()),
                        tr("Products that show it lose the picture when the site is published next.")))
        return;
    // The resource's parent item leads to the folder that holds it. If that folder does not remove
    // it, list and document are left as they are.
    if (!folderOfItem(item->parent())->removeChild(resource))
        return;
    fillResources();
    m_document->pageChanged({});
}

void DocumentWindow::editSiteSettings(const std::function<void()> &accepted)
{
    auto *sheet = new SiteSettingsSheet(m_document->siteTitle(), m_document->siteURL(), this);
    QPointer<DocumentWindow> self(this);
    sheet->beginSheet(this, [self, sheet, accepted](int returnCode) {
        // Deletion is put off until control returns to the event loop, because this callback is
        // reached from the sheet itself.
        sheet->deleteLater();
        if (!self || returnCode != 1)
            return;
        RWDocument &document = *self->m_document;
        // Accepting the sheet without changing anything does not mark the document as edited.
        if (sheet->title() != document.siteTitle() || sheet->address() != document.siteURL()) {
            document.setSiteTitle(sheet->title());
            document.setSiteURL(sheet->address());
            document.pageChanged({});
        }
        // Runs after an accepted sheet even if nothing was changed, so the caller has to check the
        // values itself, as publish does with the address.
        if (accepted)
            accepted();
    });
}

void DocumentWindow::publish()
{
    commitEditing();
    if (m_document->siteURL().isEmpty()) {
        // Without it the shop's published addresses are only relative to the site.
        Alert alert;
        alert.title = tr("“%1” has no address yet").arg(m_document->siteTitle());
        alert.message = tr("The shop's page address, its checklist and the links it sends need the "
                           "address the site is published at.");
        // The order decides what follows: the first button opens the settings, the second goes on
        // without an address, and a different answer ends publishing.
        alert.buttons = {tr("Set Address…"), tr("Publish Anyway"), tr("Cancel")};
        const int answer = alert.runModal();
        if (answer == Alert::FirstButtonReturn) {
            QPointer<DocumentWindow> self(this);
            editSiteSettings([self] {
                // The sheet can be accepted with the address still empty; publishing then simply
                // stops here.
                if (self && !self->m_document->siteURL().isEmpty())
                    self->choosePublishFolder();
            });
            return;
        }
        if (answer != Alert::SecondButtonReturn)
            return;
    }
    choosePublishFolder();
}

void DocumentWindow::choosePublishFolder()
{
    OpenPanel panel;
    panel.canChooseFiles = false;
    panel.canChooseDirectories = true;
    panel.canCreateDirectories = true;
    panel.message = tr("Publish Site Into");
    QPointer<DocumentWindow> self(this);
    panel.beginSheetModal([self](int returnCode, const QStringList &paths) {
        if (self && returnCode == OpenPanel::OKButton && !paths.isEmpty())
            self->publishInto(paths.first());
    });
}

void DocumentWindow::publishInto(const QString &folder)
{
    QProgressDialog progress(tr("Publishing “%1”…").arg(m_document->siteTitle()), tr("Cancel"), 0, 1, this);
    progress.setWindowTitle(tr("Publish"));
    progress.setWindowModality(Qt::WindowModal);
    // The bar can reach its maximum before the export is over, for instance when the total grows
    // later. With the automatic settings on, the dialog would reset and hide itself then and let
    // edits through.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Shown at once, so that it keeps the window from edits while the site is written.
    progress.setMinimumDuration(0);
    progress.show();
    SiteExporter exporter(m_document);
    // Called by the exporter as it goes along; returning false tells it to stop. The dialog is
    // captured by reference, which works because it is declared before the exporter and outlives
    // it.
    exporter.setProgressHandler([&progress](int done, int total, const QString &step) {
        // A maximum of 0 would turn the bar into a busy indicator without an end, so an empty
        // total counts as 1.
        progress.setMaximum(qMax(total, 1));
        if (!step.isEmpty())
            progress.setLabelText(tr("Publishing “%1”…").arg(step));
        progress.setValue(done);
        // The dialog keeps the window from edits meanwhile; the author may press Cancel.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    const SiteExporter::Result result = exporter.exportSite(folder, QStringLiteral("publish"));
    progress.close();
    // SI units count in thousands: 1500000 bytes are shown as 1.5 MB.
    const QString size = QLocale().formattedDataSize(result.bytes, 1, QLocale::DataSizeSIFormat);
    const QString written =
        result.files == 1 ? tr("1 file, %1").arg(size) : tr("%1 files, %2").arg(result.files).arg(size);
    // Tested before the general failure, so that the author's own cancelling is reported in the
    // status bar and not as an error. The files written so far stay in the folder.
    if (result.cancelled) {
        statusBar()->showMessage(
            tr("Publishing cancelled: %1 written to %2; the site there is incomplete.").arg(written, folder));
        return;
    }
    if (!result.ok) {
        showError(QStringLiteral("HostPublishErrorTitle"), result.problems.join(QLatin1Char('\n')));
        return;
    }
    statusBar()->showMessage(tr("Published %1 to %2 (%3 pages, %4 resources).")
                                 .arg(written, folder)
                                 .arg(result.pageFiles.size())
                                 .arg(result.resourceFiles));
}

void DocumentWindow::previewInBrowser()
{
    commitEditing();
    const RWPagePtr page = selectedPage();
    if (!page)
        return;
    // The folder that the preview tab uses. The whole site is exported into it, so links from the
    // opened page to other pages work in the browser too.
    const QString folder = m_preview->folder();
    SiteExporter exporter(m_document);
    const SiteExporter::Result result = exporter.exportSite(folder, QStringLiteral("preview"));
    if (!result.ok) {
        showError(QStringLiteral("HostPublishErrorTitle"), result.problems.join(QLatin1Char('\n')));
        return;
    }
    // The page's file is found by the same published path that the status bar shows for it.
    Workspace::shared().openURL(
        QUrl::fromLocalFile(QDir(folder).filePath(RMHTML::publishedPathOfPage(*page))));
    statusBar()->showMessage(tr("Preview written to %1").arg(folder));
}

void DocumentWindow::quit()
{
    // Every window with changes asks; Cancel there, or a save that does not happen, ends the
    // quit. A window that first asks for a file goes on with the quit once it is saved.
    s_quitting = true;
    // Each window decides in its closeEvent, and the round stops at the first one that ignores the
    // event.
    QApplication::closeAllWindows();
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // A sheet on the window (a publish's progress, an import) ends first: another window's
    // Quit would otherwise unload the plug-ins under it.
    for (QDialog *sheet : findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        // Applies to visible modal dialogs that are direct children of the window. The sheet is
        // brought to the front, so that the author sees what holds up the close, and a running
        // quit ends.
        if (sheet->isVisible() && sheet->windowModality() != Qt::NonModal) {
            s_quitting = false;
            sheet->raise();
            sheet->activateWindow();
            event->ignore();
            return;
        }
    }
    // Has to come before the test for changes, or text just typed into a field would not count as
    // one.
    commitEditing();
    if (m_document->isDocumentEdited()) {
        const auto answer = QMessageBox::question(
            this, tr("Save changes?"),
            tr("The site “%1” has changes that are not saved.").arg(m_document->siteTitle()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            s_quitting = false;
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Save) {
            // A document with a file is written at once and the window closes now; a new one
            // asks for a file first and closes once it is written.
            struct Saving {
                bool inClose = true;
                std::optional<bool> saved;
            };
            const auto saving = std::make_shared<Saving>();
            QPointer<DocumentWindow> self(this);
            save([self, saving](bool ok) {
                // Still inside closeEvent: the result is only recorded, and the code after save
                // acts on it.
                if (saving->inClose) {
                    saving->saved = ok;
                    return;
                }
                // The file panel answered later. A cancelled or failed save keeps the window open
                // and ends a running quit.
                if (!ok || !self) {
                    s_quitting = false;
                    return;
                }
                // Queued, so that the window closes, and may be deleted, after the panel's
                // callback has returned. The pointer is tested again because the window may have
                // gone in the meantime.
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        // This window interrupted the quit when it asked for a file; once it has
                        // closed, the remaining windows are asked.
                        if (self && self->close() && s_quitting)
                            quit();
                    },
                    Qt::QueuedConnection);
            });
            saving->inClose = false;
            // Three outcomes: true goes on to close now, false means that the save failed or was
            // cancelled at once and ends the quit, and no value means that the file panel is still
            // open. In that last case this close is refused but the quit stays pending for the
            // callback.
            if (saving->saved != true) {
                if (saving->saved == false)
                    s_quitting = false;
                event->ignore();
                return;
            }
        }
    }
    // Reached with nothing left to save, after a successful save or after Discard. The plug-ins
    // are unloaded while the window is still complete.
    unloadPlugins();
    event->accept();
}

void DocumentWindow::detachViews(const RWPage *page)
{
    // take removes the page's entry as it returns the widgets, so a repeated call finds none.
    // Widgets that their plug-in has already deleted read as null and are skipped.
    for (const QPointer<QWidget> &view : m_pluginViews.take(page)) {
        if (!view)
            continue;
        m_editors->removeWidget(view);
        m_inspector->removeView(view);
        view->hide();
        // Without a parent the widget is no longer deleted together with the window, and its
        // plug-in can still release it.
        view->setParent(nullptr);
    }
}

void DocumentWindow::detachPluginViews()
{
    // Runs over a copy of the keys, because detachViews removes entries from the map during the
    // loop.
    for (const RWPage *page : m_pluginViews.keys())
        detachViews(page);
}

void DocumentWindow::unloadPlugins()
{
    // Both closeEvent and the destructor come here. The flag makes the second call return at once,
    // so no plug-in is unloaded twice.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // Must come before the loop, as the plug-ins may delete their widgets on unloading and those
    // must not still sit in the window.
    detachPluginViews();
    for (const RWPagePtr &page : m_document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin())
            plugin->unloadPluginOnDocumentClose();
    }
    // The window leaves the application's list last, so it is still registered while its plug-ins
    // unload.
    RWApplication::shared().removeWindow(m_hostWindow);
}
