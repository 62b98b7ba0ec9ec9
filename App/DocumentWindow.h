#pragma once
// A document window: the site's pages and resources on the left, the selected page in the
// middle, in an edit tab (its editor) and a preview tab (the page as the preview export writes
// it), and the page inspector docked on the right (the page's title and place, its plug-in's
// options). Menus for documents, views and pages; publishing with progress that can cancel.

#include "Host/RWApplication.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class PageInspector;
class PagePreview;
class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QTreeWidgetItem;
class ResourceTree;

class DocumentWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Shows `document` (already read); the window is listed in the host's window list.
    explicit DocumentWindow(RWDocumentPtr document);
    ~DocumentWindow() override;

    // Opens a document in a new window; on failure shows the error and answers none.
    static DocumentWindow *openFile(const QString &path);
    // A window for the built-in demo document (untitled: saving asks for a file).
    static DocumentWindow *openDemo();
    // A window for a new site without pages (untitled).
    static DocumentWindow *openNew();
    // Closes every window, each asking to save its changes, and so ends the program.
    static void quit();

    RWDocumentPtr document() const { return m_document; }
    void selectPage(int row);
    RWPagePtr selectedPage() const;

    // The document view's mode: RWDocumentViewModeEdit or RWDocumentViewModePreview.
    QString mode() const;
    void setMode(const QString &mode);

    PagePreview *preview() const { return m_preview; }
    QDockWidget *pageInspectorDock() const { return m_inspectorDock; }
    PageInspector *pageInspector() const { return m_inspector; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildPageMenu(QMenu *menu);
    void buildSiteMenu(QMenu *menu);
    void observeDocument();
    void fillPages();
    void fillResources();
    void updateTitle();
    void modeChanged();
    void schedulePreview();
    void refreshPreview();
    QString previewFolder() const;

    // Ends the edit in progress in the window's focused field (a number field, a table cell,
    // the inspector's title), so that it reaches the document.
    void commitEditing();
    // Saving answers through `done` (true once written); a new document asks for a file.
    void save(const std::function<void(bool)> &done = {});
    void saveAs(const std::function<void(bool)> &done = {});
    bool writeTo(const QString &path);

    void addPage(bool shop);
    void renamePage();
    void removePage();
    QString unusedFolder(const QString &stem) const;

    // The site's title and address; `accepted` runs once they are set.
    void editSiteSettings(const std::function<void()> &accepted = {});

    // Files added as the site's resources, into the selected resource folder (else the top).
    void addResources();
    void removeResource();
    RWSiteFolderPtr folderOfItem(const QTreeWidgetItem *item) const;

    void publish();
    void choosePublishFolder();
    void publishInto(const QString &folder);
    void previewInBrowser();

    void detachViews(const RWPage *page);
    void detachPluginViews();
    void unloadPlugins();

    RWDocumentPtr m_document;
    std::shared_ptr<RWWindow> m_hostWindow;
    QListWidget *m_pages = nullptr;
    ResourceTree *m_resources = nullptr;
    QTabWidget *m_modes = nullptr;
    QStackedWidget *m_editors = nullptr;
    QLabel *m_placeholder = nullptr;
    PagePreview *m_preview = nullptr;
    QTimer *m_previewTimer = nullptr;
    QDockWidget *m_inspectorDock = nullptr;
    PageInspector *m_inspector = nullptr;
    QAction *m_previewAction = nullptr;
    QList<QAction *> m_pageActions;
    // Views belong to the plug-ins' controllers: they are shown here, never deleted here.
    QHash<const RWPage *, QList<QPointer<QWidget>>> m_pluginViews;
    bool m_unloaded = false;
};
