#pragma once
// A document window: the site's pages and resources on the left, the selected page's editor
// in the middle and its options on the right; saving, opening and publishing from the menus.

#include "Host/RWApplication.h"

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QListWidget;
class QStackedWidget;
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

    RWDocumentPtr document() const { return m_document; }
    void selectPage(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void fillPages();
    void fillResources();
    void updateTitle();
    bool save();
    bool saveAs();
    void addShopPage();
    void publish();
    void preview();
    void detachPluginViews();
    void unloadPlugins();

    RWDocumentPtr m_document;
    std::shared_ptr<RWWindow> m_hostWindow;
    QListWidget *m_pages = nullptr;
    ResourceTree *m_resources = nullptr;
    QStackedWidget *m_editors = nullptr;
    QStackedWidget *m_options = nullptr;
    QLabel *m_placeholder = nullptr;
    QLabel *m_noOptions = nullptr;
    // Views belong to the plug-ins' controllers: they are shown here, never deleted here.
    QList<QPointer<QWidget>> m_pluginViews;
    bool m_unloaded = false;
};
