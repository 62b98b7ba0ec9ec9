// The document window driven in-process (offscreen): pages, selection, plug-in views that
// belong to the plug-in, closing.

#include "DocumentWindow.h"
#include "DemoSite.h"
#include "HostCommands.h"
#include "RecordingWorkspace.h"
#include "ResourceTree.h"
#include "TestSupport.h"

#include "Host/RWDocumentFile.h"
#include "Host/RWSourceListNode.h"
#include "Platform/Alert.h"
#include "Platform/ViewController.h"
#include "Platform/Workspace.h"
#include "Source/ZNTVantory.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// An editor controller that owns its view, as the plug-in's controllers do.
class OwningViewController final : public ViewController {
public:
    // The label has no parent here, so the unique_ptr is its sole owner until a window shows it.
    OwningViewController()
        : m_view(std::make_unique<QLabel>(QStringLiteral("editor")))
    {}
    QWidget *view() override { return m_view.get(); }

private:
    // Deletes the view with the controller. A Qt parent also deletes its children, so a window
    // showing this view has to let go of it before its own end, or the view would be deleted
    // twice.
    std::unique_ptr<QWidget> m_view;
};

class DocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before each test, so the registration is repeated within one process and has to
        // bear that.
        HostCommands::registerPlugins();
        alerts = std::make_shared<ScriptedAlertPresenter>();
        // Alerts now reach the scripted presenter, which records them, so a test can read from
        // shownAlerts() what a user would be told.
        AlertPresenter::install(alerts);
    }
    void TearDown() override
    {
        // The factory and the presenter are set for the whole process and would outlast the test.
        // The factory of the plug-in view test also captures a local variable by reference, so a
        // later call to it would write to a variable that is gone.
        ZNTVantory::setContentViewControllerFactory({});
        AlertPresenter::install({});
    }

    std::shared_ptr<ScriptedAlertPresenter> alerts;
};

TEST_F(DocumentWindowTest, ShowsThePagesAndResourcesAndStartsOnTheShopPage)
{
    RWDocumentPtr document = DemoSite::build();
    auto *window = new DocumentWindow(document);
    window->show();
    const auto *pages = window->findChild<QListWidget *>("pages");
    auto *resources = window->findChild<ResourceTree *>("resources");
    ASSERT_TRUE(pages && resources);
    ASSERT_EQ(pages->count(), 3);
    EXPECT_TRUE(pages->item(1)->text().startsWith("Shop"));
    EXPECT_EQ(pages->currentRow(), 1);
    // The four resources hang under a single root item, so the first resource is child 0 of item
    // 0.
    EXPECT_EQ(resources->topLevelItemCount(), 1);
    EXPECT_EQ(resources->topLevelItem(0)->childCount(), 4);
    // Resources drag out as site-list items.
    QTreeWidgetItem *rye = resources->topLevelItem(0)->child(0);
    // Asks the model for the data a real drag would carry. The inner index is the root item and
    // the outer one its first child, the same entry as rye. mimeData() hands its result to the
    // caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(
        resources->model()->mimeData({resources->model()->index(0, 0, resources->model()->index(0, 0))}));
    ASSERT_TRUE(drag);
    const RWSourceListNodePtr node = RWSourceListNode::nodeFromMimeData(drag.get());
    ASSERT_TRUE(node);
    // The drag has to lead back to the resource object itself; a node carrying just the text would
    // fail this cast.
    const auto resource = std::dynamic_pointer_cast<RWSiteResource>(node->representedObject());
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->name(), rye->text(0));

    // The test holds shared pointers to the plug-in and the document, so both outlive the window
    // and can still be asked about their state after the close.
    const auto shop = std::dynamic_pointer_cast<ZNTVantory>(document->pages().at(1)->plugin());
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->isPluginLoaded()) << "showing the page selects its plug-in";
    EXPECT_TRUE(RWApplication::shared().documents().contains(document));

    window->close();
    // Lets work that the close has posted to the event loop run before the results are checked.
    TestSupport::processEvents();
    EXPECT_TRUE(shop->isUnloaded());
    EXPECT_FALSE(RWApplication::shared().documents().contains(document));
}

TEST_F(DocumentWindowTest, PluginViewsAreShownButStayTheControllersOwn)
{
    std::shared_ptr<ViewController> controller;
    // Set before the window exists, because the shop page it opens on asks for its controller by
    // the time show() returns. The lambda also leaves a reference in the test's own variable,
    // which later keeps the controller alive past the window.
    ZNTVantory::setContentViewControllerFactory([&](const ZNTVantoryPtr &, bool) {
        controller = std::make_shared<OwningViewController>();
        return controller;
    });
    RWDocumentPtr document = DemoSite::build();
    auto *window = new DocumentWindow(document);
    window->show();
    ASSERT_TRUE(controller);
    // A QPointer turns null when its widget is deleted, so the checks below can ask whether the
    // view still lives without touching freed memory.
    QPointer<QWidget> view = controller->view();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(window->isAncestorOf(view));
    // Leaves the shop page and returns to it, which has to find the view already in the stack.
    window->selectPage(0);
    window->selectPage(1);
    EXPECT_EQ(window->findChild<QStackedWidget *>("editors")->count(), 2) << "the view is added once";

    // The window goes while something still holds the controller: the view must survive it
    // and go with its controller, not twice.
    delete window;
    ASSERT_FALSE(view.isNull());
    // Without a parent, the controller's unique_ptr is again the one owner, and the reset below
    // deletes the view exactly once.
    EXPECT_EQ(view->parent(), nullptr);
    // The view goes only with the last reference, so this also shows that neither the deleted
    // window nor the document, which is still alive, holds on to the controller.
    controller.reset();
    EXPECT_TRUE(view.isNull());
}

TEST_F(DocumentWindowTest, OpeningAForeignFileShowsTheErrorAndOpensNoWindow)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("x.vsite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The extension fits and the content does not, so the refusal has to come from reading the
    // file, not from its name.
    file.write("not a site");
    file.close();
    // Counted beforehand, so the check holds whatever windows are already open.
    const int windowsBefore = int(RWApplication::shared().windows().size());
    EXPECT_EQ(DocumentWindow::openFile(file.fileName()), nullptr);
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(alerts->shownAlerts().first().message.contains("not a site document"));
    EXPECT_EQ(RWApplication::shared().windows().size(), windowsBefore);
}

TEST_F(DocumentWindowTest, BuiltInDemoOpensUntitled)
{
    DocumentWindow *window = DocumentWindow::openDemo();
    ASSERT_NE(window, nullptr);
    // The demo comes from no file, so its path is empty although the title carries the site's
    // name.
    EXPECT_TRUE(window->document()->filePath().isEmpty());
    EXPECT_TRUE(window->windowTitle().contains("Corner Bakery"));
    // Drops the edited mark, so that no unsaved changes are left for the close to ask about.
    window->document()->clearChanges();
    window->close();
    TestSupport::processEvents();
}

TEST_F(DocumentWindowTest, AddShopPageMakesAPluginThroughThePluginClassAndMarksTheDocument)
{
    RWDocumentPtr document = DemoSite::build();
    auto *window = new DocumentWindow(document);
    window->show();
    QAction *add = nullptr;
    // Looks for the menu entry a user would pick. The loop has no break, so the last match would
    // win if there were several.
    for (QAction *action : window->menuBar()->findChildren<QAction *>()) {
        if (action->text().contains("Shop Page"))
            add = action;
    }
    ASSERT_NE(add, nullptr);
    add->trigger();
    // Three pages from the demo and the new one, which is appended and selected, hence row 3
    // below.
    ASSERT_EQ(document->pages().size(), 4);
    const auto shop = std::dynamic_pointer_cast<ZNTVantory>(document->pages().last()->plugin());
    ASSERT_TRUE(shop);
    EXPECT_FALSE(shop->isValidInstance()) << "a new page waits for the editor's check";
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(window->findChild<QListWidget *>("pages")->currentRow(), 3);
    document->clearChanges();
    window->close();
    TestSupport::processEvents();
}

// Gives the first menu action whose text contains the words, or nullptr, which the caller has to
// check. The '&' that marks a shortcut letter is removed first, so "&Preview" and "Pre&view" both
// match "Preview". text() returns a copy, so the action keeps its own mark.
QAction *menuAction(QMainWindow &window, const QString &text)
{
    for (QAction *action : window.menuBar()->findChildren<QAction *>()) {
        if (action->text().remove('&').contains(text))
            return action;
    }
    return nullptr;
}

TEST_F(DocumentWindowTest, PreviewWritesTheSiteIntoTheCacheAndOpensTheSelectedPage)
{
    QTemporaryDir cache;
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    // Qt looks up the user's cache folder through this variable, so it has to be set before the
    // preview runs. That keeps the written site out of the real cache and lets it go with the
    // temporary folder.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    auto workspace = std::make_shared<RecordingWorkspace>();
    // Takes the place of the workspace that would start a browser and records the addresses in
    // opened. The local pointer keeps the record readable after the shared one is cleared.
    Workspace::setShared(workspace);

    RWDocumentPtr document = DemoSite::build();
    auto *window = new DocumentWindow(document);
    window->show();
    QAction *preview = menuAction(*window, "Preview in Browser");
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    // The workspace and the variable are put back before the results are checked, since a failed
    // ASSERT leaves the test at once.
    Workspace::setShared({});
    qputenv("XDG_CACHE_HOME", oldCache);

    ASSERT_EQ(workspace->opened.size(), 1);
    // toLocalFile() gives an empty string for an address that is not a local file, so the checks
    // below also prove that a file was opened.
    const QString page = workspace->opened.first().toLocalFile();
    EXPECT_TRUE(page.startsWith(cache.path() + "/vantory-host/preview/")) << page.toStdString();
    // No page was selected by hand, so this is the shop page the window starts on.
    EXPECT_TRUE(page.endsWith("/shop/index.php")) << page.toStdString();
    EXPECT_TRUE(QFile::exists(page));
    document->clearChanges();
    window->close();
    TestSupport::processEvents();
}

} // namespace
