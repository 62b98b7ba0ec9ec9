// The document window as an author uses it: edit and preview tabs, the page inspector that
// the shop's Page Settings button shows and hides, adding, renaming and removing pages, and
// publishing with progress that can cancel.

#include "DemoSite.h"
#include "DocumentWindow.h"
#include "HostCommands.h"
#include "PageInspector.h"
#include "PagePreview.h"
#include "SiteSettingsSheet.h"
#include "TestSupport.h"

#include "Host/RWDocumentFile.h"
#include "Host/RWNotifications.h"
#include "Host/Views/RWLinkPanel.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/Sheet.h"
#include "Platform/Widgets/WebView.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

// Searches the direct entries of each top-level menu and returns the first match, or nullptr. The
// mnemonic mark is stripped from a copy of the text, so "&Save" is found as "Save"; the rest must
// match exactly, including the "…" of entries that open a dialog. Entries of submenus are not
// reached.
QAction *menuAction(QMainWindow &window, const QString &text)
{
    for (QAction *menu : window.menuBar()->actions()) {
        for (QAction *action : menu->menu()->actions()) {
            if (action->text().remove('&') == text)
                return action;
        }
    }
    return nullptr;
}

QString pageText(WebView *view)
{
    QString text;
    bool done = false;
    // The page answers through a callback after this call has returned, so the wait below keeps
    // the event loop turning until `done` is set. The lambda writes to locals of this function,
    // which is why the text is not returned earlier.
    view->page()->toPlainText([&](const QString &t) {
        text = t;
        done = true;
    });
    TestSupport::waitUntil([&] { return done; });
    return text;
}

// Answers the next "Save changes?" box with `button` once it shows, while `scope` lasts;
// counts the boxes.
void answerSaveChanges(QObject *scope, QMessageBox::StandardButton button, int &asked)
{
    // The box blocks its caller in an event loop of its own, so the answer has to be armed before
    // the action that opens it. Destroying `scope` drops a pending timer; tests declare `asked`
    // before `scope`, so the counter outlives the timer that refers to it.
    QTimer::singleShot(20, scope, [scope, button, &asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // No box yet: try again in another 20 ms, for as long as `scope` lives.
        if (!box)
            return answerSaveChanges(scope, button, asked);
        ++asked;
        box->button(button)->click();
    });
}

// Prices of every version in the shop of a saved site document.
QList<double> savedPrices(const QString &path)
{
    QString error;
    // Reads the file afresh instead of asking the open document, so the prices prove what reached
    // the disk. A file that can't be read gives an empty list.
    const RWDocumentPtr saved = RWDocumentFile::read(path, &error);
    QList<double> prices;
    for (const RWPagePtr &page : saved ? saved->pages() : QList<RWPagePtr>()) {
        const auto shop = std::dynamic_pointer_cast<ZNTVantory>(page->plugin());
        // Pages without a plug-in, or with another one, have no prices to add.
        if (!shop)
            continue;
        for (const Value &product : *shop->products()) {
            for (const Value &version : *product.toObject<ZNTVantoryProduct>()->versions())
                prices << version.toDictionary()->value("price").toDouble();
        }
        // This copy has no window whose closing would unload its plug-ins, so it is done here.
        shop->unloadPluginOnDocumentClose();
    }
    return prices;
}

// Gives each test a demo site of its own, saved in a temporary folder and opened in a real
// document window. Alerts and file panels go to scripted presenters, so a test queues the answer
// first and then triggers the action that asks.
class DocumentView : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        HostCommands::registerPlugins();
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        // Keeps what is cached during a test inside the temporary folder, which goes away with the
        // fixture; TearDown puts the old value back.
        qputenv("XDG_CACHE_HOME", m_temp.filePath("cache").toUtf8());
        alerts = std::make_shared<ScriptedAlertPresenter>();
        AlertPresenter::install(alerts);
        panels = std::make_shared<ScriptedPanelPresenter>();
        PanelPresenter::install(panels);
        // The demo, saved where the test can reopen it.
        path = m_temp.filePath("demo.vsite");
        QString error;
        const RWDocumentPtr demo = DemoSite::build();
        ASSERT_TRUE(RWDocumentFile::write(*demo, path, &error)) << error.toStdString();
        // The built demo has served its purpose once it is written. Its plug-ins are unloaded
        // before the window reads its own copy from the file.
        for (const RWPagePtr &page : demo->pages()) {
            if (page->plugin())
                page->plugin()->unloadPluginOnDocumentClose();
        }
        window = DocumentWindow::openFile(path);
        ASSERT_TRUE(window);
        document = window->document();
    }
    void TearDown() override
    {
        // Null when the test has already closed the window. Otherwise the changes are dropped
        // first, as closing an edited document opens a modal question that nobody would answer
        // here.
        if (window) {
            document->clearChanges();
            window->close();
        }
        TestSupport::processEvents();
        // Ends the observation that the tab test registers under this fixture's address.
        NotificationCenter::defaultCenter().removeObserver(this);
        // The presenters are installed globally, so they are taken out again before the next test
        // installs its own.
        PanelPresenter::install({});
        AlertPresenter::install({});
        qputenv("XDG_CACHE_HOME", m_oldCache);
    }

    // Row of the page with this title, or -1. Tests ask again after a removal or pass the result
    // straight on, since removing a page shifts the rows after it.
    int rowOf(const QString &title) const
    {
        for (int i = 0; i < document->pages().size(); ++i) {
            if (document->pages().at(i)->title() == title)
                return i;
        }
        return -1;
    }

    QTemporaryDir m_temp;
    QByteArray m_oldCache;
    std::shared_ptr<ScriptedAlertPresenter> alerts;
    std::shared_ptr<ScriptedPanelPresenter> panels;
    QString path;
    // Turns null when the window is deleted, which is how tests see that a close went through and
    // TearDown sees that nothing is left to close.
    QPointer<DocumentWindow> window;
    RWDocumentPtr document;
};

TEST_F(DocumentView, SwitchingTabsPostsTheModeAndThePreviewShowsTheExportedPage)
{
    // Collects the posted modes in order. The observer is limited to this document, so a switch in
    // another window would not be counted.
    QStringList modes;
    NotificationCenter::defaultCenter().addObserver(
        this, RWDocumentViewDidSwitchTabs,
        [&](const Notification &n) {
            modes << n.userInfo->string(RWDocumentViewDidSwitchTabsUserInfoKeyMode);
        },
        document.get());
    // Connected before the preview is opened, so a page shown at once is not missed.
    QSignalSpy shown(window->preview(), &PagePreview::pageShown);

    menuAction(*window, "Preview")->trigger();
    EXPECT_EQ(window->mode(), RWDocumentViewModePreview);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !shown.isEmpty(); }, 20000));
    // The shop page as the preview export writes it: the notice of a preview without the
    // preview application.
    EXPECT_TRUE(window->preview()->shownFile().endsWith("/shop/index.php"));
    // The expected words are first checked in the bundle's own string, then in the page, so a
    // changed translation fails here and not as a puzzling preview error.
    const QString notice = ZNTVantory::bundle().localizedString("GlimraNotInstalledContentHTML");
    EXPECT_TRUE(notice.contains("Preview needs Glimra"));
    EXPECT_TRUE(pageText(window->preview()->webView()).contains("Preview needs Glimra"));

    // Another page, then an edit of it: the preview follows.
    shown.clear();
    // The spy was emptied just before, so the wait ends on the new page and not on the shop page
    // shown earlier.
    window->selectPage(rowOf("About us"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !shown.isEmpty(); }, 20000));
    EXPECT_TRUE(window->preview()->shownFile().endsWith("/about/index.html"));
    shown.clear();
    QLineEdit *title = window->pageInspector()->titleField();
    title->setText("About the bakery");
    // setText alone does not emit editingFinished, the signal a user's Return or loss of focus
    // would send, so the test emits it.
    emit title->editingFinished();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !shown.isEmpty(); }, 20000));
    EXPECT_EQ(window->preview()->webView()->title(), "About the bakery");

    // The preview loads nothing but its own files; a link to another of its pages shows it.
    shown.clear();
    window->preview()->webView()->page()->runJavaScript("location.href = 'file:///etc/hostname'");
    // A refused navigation gives no signal to wait for. The loop is turned for a while and the
    // file shown must still be the same.
    TestSupport::processEvents(20);
    EXPECT_TRUE(window->preview()->shownFile().endsWith("/about/index.html"));
    // Relative to the page on show: from the about folder one level up, then into the shop folder.
    window->preview()->webView()->page()->runJavaScript("location.href = '../shop/index.php'");
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return window->preview()->shownFile().endsWith("/shop/index.php"); }));

    window->setMode(RWDocumentViewModeEdit);
    EXPECT_FALSE(menuAction(*window, "Preview")->isChecked());
    // Exactly two entries: choosing another page, editing its title and following a link must not
    // post a mode change.
    EXPECT_EQ(modes, QStringList({"preview", "edit"}));
}

TEST_F(DocumentView, PageSettingsShowsAndHidesTheInspectorAndTheViewMenuBringsItBack)
{
    // The button looked up next belongs to the shop's own view, so that page has to be the
    // selected one.
    window->selectPage(rowOf("Shop"));
    QPushButton *settings = window->findChild<QPushButton *>("togglePluginSettingsButton");
    ASSERT_TRUE(settings);
    QDockWidget *dock = window->pageInspectorDock();
    ASSERT_TRUE(dock->isVisible());
    // The dock's visibility and the document's flag are checked as a pair throughout this test;
    // the two must agree whichever way the inspector is shown or hidden.
    EXPECT_TRUE(document->pageInfoIsVisible());

    settings->click();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(document->pageInfoIsVisible());
    settings->click();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(document->pageInfoIsVisible());

    // Closed by the author: the View menu brings it back, and Page Settings sees it gone.
    dock->close();
    // Closing the dock itself bypasses the button, yet the document's flag has to follow, or the
    // next click on Page Settings would start from the wrong state.
    EXPECT_FALSE(document->pageInfoIsVisible());
    QAction *toggle = menuAction(*window, "Page Inspector");
    ASSERT_TRUE(toggle);
    toggle->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(document->pageInfoIsVisible());
}

TEST_F(DocumentView, TheProductsLinkButtonSetsItsPageAddressToAChosenPage)
{
    // Records the sheets that are begun so the test can drive them directly. It lives on the
    // stack, so the default presenter is reset at the end of the test.
    ScriptedSheetPresenter sheets;
    SheetPresenter::setDefaultPresenter(&sheets);
    window->selectPage(rowOf("Shop"));
    QPushButton *link = window->findChild<QPushButton *>("showLinkPanelButton");
    ASSERT_TRUE(link);
    link->click();
    ASSERT_EQ(sheets.begun().size(), 1);
    auto *panel = qobject_cast<RWLinkPanel *>(sheets.begun().first().sheet.data());
    ASSERT_TRUE(panel);
    // The recursive flag also searches below the top-level items. Exactly one match is required,
    // so the item chosen next is unambiguous.
    const QList<QTreeWidgetItem *> about = panel->targets()->findItems("About us", Qt::MatchRecursive);
    ASSERT_EQ(about.size(), 1);
    panel->targets()->setCurrentItem(about.first());
    // Ends the sheet with 1, the accepting result, which makes the opener take over the chosen
    // target.
    panel->endSheet(1);
    TestSupport::processEvents();
    // The address is relative to the shop's folder, so it climbs out of it before entering the
    // about folder.
    EXPECT_EQ(window->findChild<QLineEdit *>("productPageURLField")->text(), "../about/index.html");
    EXPECT_TRUE(document->isDocumentEdited());
    SheetPresenter::setDefaultPresenter(nullptr);
}

TEST_F(DocumentView, RemovingAPageAsksMarksTheSiteChangedAndLastsAcrossSaveAndReopen)
{
    window->selectPage(rowOf("About us"));
    QAction *remove = menuAction(*window, "Remove Page…");
    ASSERT_TRUE(remove);
    // Queues the cancelling answer for the next alert; the page and the unedited state must both
    // survive it.
    alerts->answerNext(Alert::SecondButtonReturn);
    remove->trigger();
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(alerts->shownAlerts().first().title.contains("About us"));
    EXPECT_EQ(document->pages().size(), 3) << "cancelled";
    EXPECT_FALSE(document->isDocumentEdited());

    // No answer is queued this time and the page goes, so the scripted presenter's answer without
    // a script is the confirming one.
    remove->trigger();
    ASSERT_EQ(document->pages().size(), 2);
    EXPECT_EQ(rowOf("About us"), -1);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->findChild<QListWidget *>("pages")->count(), 2);
    // The shop page is removed with its plug-in, which is unloaded.
    window->selectPage(rowOf("Shop"));
    // Holds on to the plug-in, so it can still be asked whether it was unloaded after its page has
    // left the document.
    const auto shop = std::dynamic_pointer_cast<ZNTVantory>(document->pages().at(rowOf("Shop"))->plugin());
    remove->trigger();
    ASSERT_EQ(document->pages().size(), 1);
    EXPECT_TRUE(shop->isUnloaded());

    menuAction(*window, "Save")->trigger();
    EXPECT_FALSE(document->isDocumentEdited());
    QString error;
    // Read from the file, which shows that both removals were saved and not just applied in the
    // window.
    const RWDocumentPtr reopened = RWDocumentFile::read(path, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    ASSERT_EQ(reopened->pages().size(), 1);
    EXPECT_EQ(reopened->pages().first()->title(), "Home");
}

TEST_F(DocumentView, TheInspectorRenamesAndPlacesPagesAndRefusesUnpublishablePlaces)
{
    // The row is kept for the whole test: renaming or moving a page to another folder does not
    // change its place in the list.
    const int about = rowOf("About us");
    window->selectPage(about);
    const RWPagePtr page = document->pages().at(about);
    PageInspector *inspector = window->pageInspector();
    // The cases run in order on one page, each starting from what the last one left. A refused
    // case therefore repeats the values before it: after "../outside" the folder is still
    // "story/2024".
    struct Case {
        QLineEdit *field;
        QString text;
        QString title, folder, fileName;
        bool refused;
    } const cases[] = {
        {inspector->titleField(), "Our story", "Our story", "about", "index", false},
        {inspector->titleField(), "  ", "Our story", "about", "index", true},
        {inspector->folderField(), "/story//2024/", "Our story", "story/2024", "index", false},
        {inspector->folderField(), "../outside", "Our story", "story/2024", "index", true},
        {inspector->folderField(), "shop", "Our story", "story/2024", "index", true}, // the shop's file
        {inspector->fileNameField(), "a/b", "Our story", "story/2024", "index", true},
        {inspector->fileNameField(), "story", "Our story", "story/2024", "story", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Cleared for each case, so the edited flag checked below speaks of this input alone: set
        // by an accepted value, untouched by a refused one.
        document->clearChanges();
        c.field->setText(c.text);
        emit c.field->editingFinished();
        EXPECT_EQ(page->title(), c.title);
        EXPECT_EQ(page->folder(), c.folder);
        EXPECT_EQ(page->fileName(), c.fileName);
        EXPECT_EQ(document->isDocumentEdited(), !c.refused);
        // isVisibleTo asks whether the label would show with its inspector, so the result does not
        // depend on the windows around it.
        EXPECT_EQ(window->findChild<QLabel *>("pageProblem")->isVisibleTo(inspector), c.refused);
        // After a refusal the field goes back to the page's value and does not keep the rejected
        // text.
        EXPECT_EQ(inspector->folderField()->text(), page->folder()) << "the fields show the page";
    }
    EXPECT_TRUE(window->findChild<QListWidget *>("pages")->item(about)->text().startsWith("Our story"));
    EXPECT_TRUE(window->findChild<QLabel *>("pagePlaceholder")->text().contains("Our story"));
    // Folder, file name and extension joined: "story/2024" and "story" give the path shown.
    EXPECT_EQ(window->statusBar()->currentMessage(), "story/2024/story.html");

    // Rename puts the title in editing; a new page starts there.
    menuAction(*window, "Add Page")->trigger();
    ASSERT_EQ(document->pages().size(), 4);
    EXPECT_EQ(document->pages().last()->folder(), "page");
    // The whole placeholder title is selected, so the first key typed replaces it.
    EXPECT_EQ(inspector->titleField()->selectedText(), "Untitled");
    EXPECT_EQ(inspector->page(), document->pages().last());
}

TEST_F(DocumentView, PublishingCountsEveryFileAndCanBeCancelled)
{
    const QString site = m_temp.filePath("site");
    // Publishing asks for a folder, so the answer has to be queued before the action is triggered.
    panels->answerNext(OpenPanel::OKButton, {site});
    menuAction(*window, "Publish…")->trigger();
    int files = 0;
    // Counts what is really on disk, subfolders included, right after the trigger returns;
    // publishing has ended by then.
    for (QDirIterator it(site, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++files;
    // Guards the next comparison, which a nearly empty export with a matching summary would also
    // pass.
    EXPECT_GT(files, 20);
    const QString summary = window->statusBar()->currentMessage();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Published %1 files").arg(files))) << summary.toStdString();

    // Cancel as soon as the progress lets the author.
    const QString cancelled = m_temp.filePath("cancelled");
    panels->answerNext(OpenPanel::OKButton, {cancelled});
    // The action does not return until publishing ends, so the cancel is queued beforehand. It
    // runs when publishing first lets events through, with the progress dialog already there.
    QTimer::singleShot(0, window, [this] {
        if (auto *progress = window->findChild<QProgressDialog *>())
            progress->cancel();
    });
    menuAction(*window, "Publish…")->trigger();
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("Publishing cancelled"))
        << window->statusBar()->currentMessage().toStdString();
    // The cancel took effect before this page was written.
    EXPECT_FALSE(QFileInfo::exists(cancelled + "/about/index.html"));
    // A cancel by the author is not an error, so neither run may raise an alert.
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());

    // Quit from another window while this one publishes: the window stays until it is done.
    panels->answerNext(OpenPanel::OKButton, {m_temp.filePath("again")});
    // Starts as true, so the check below also fails if the timer never ran. close() has to return
    // false while publishing is under way.
    bool closed = true;
    QTimer::singleShot(0, window, [this, &closed] { closed = window->close(); });
    menuAction(*window, "Publish…")->trigger();
    TestSupport::processEvents();
    EXPECT_FALSE(closed);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("Published"));

    // So does a window with a sheet open (the import, a tool sheet).
    auto *sheet = new Sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->beginSheet(window, [](int) {});
    // Refused while the sheet is attached; once the sheet has ended, the same call succeeds.
    EXPECT_FALSE(window->close());
    sheet->endSheet(0);
    // No answer to a save question is armed here, so publishing must have left the document
    // unchanged for the window to close.
    EXPECT_TRUE(window->close());
}

TEST_F(DocumentView, AnEditInProgressIsSavedAndClosingAsksToSaveIt)
{
    window->selectPage(rowOf("Shop"));
    window->findChild<QTabWidget *>("panelTabView")->setCurrentIndex(1); // the products
    window->activateWindow();
    // A field can't hold the keyboard focus in an inactive window, and the focus is what this test
    // is about.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto *price = window->findChild<QLineEdit *>("versionPriceField");
    ASSERT_TRUE(price && price->isVisible());

    // Typed, and saved with the focus still in the field.
    price->setFocus();
    // Selected first, so the typed digits replace the old price and are not added to it.
    price->selectAll();
    // No Return and no change of focus follows, so the text is still an edit in progress when Save
    // is triggered; Save has to commit it by itself.
    QTest::keyClicks(price, "7.75");
    menuAction(*window, "Save")->trigger();
    EXPECT_TRUE(savedPrices(path).contains(7.75));
    EXPECT_TRUE(price->hasFocus()) << "the author stays in the field";

    // Typed, and the window closed: it asks; Cancel keeps it open, Save keeps the price.
    price->selectAll();
    QTest::keyClicks(price, "8.25");
    int asked = 0;
    QObject scope;
    answerSaveChanges(&scope, QMessageBox::Cancel, asked);
    // The armed answer presses Cancel while close() is blocked in the box, and close() then
    // reports that the window stays.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(document->isDocumentEdited());
    answerSaveChanges(&scope, QMessageBox::Save, asked);
    window->close();
    // Lets the closed window be deleted, which the null check below relies on.
    TestSupport::processEvents();
    // One box for the cancelled close and one for the saved close: the earlier Save left nothing
    // to ask about.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(savedPrices(path).contains(8.25));
}

TEST_F(DocumentView, ASaveThatFailsKeepsTheWindowAndItsChanges)
{
    // The folder of the file is a file: nothing can be written there, even as root.
    QFile blocker(m_temp.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // "blocker" is a regular file, so a path that treats it as a folder can't be created.
    document->setFilePath(m_temp.filePath("blocker/demo.vsite"));
    // Marks the document as edited; without a change, closing would not ask and no save would be
    // tried.
    document->pageChanged(document->pages().first());

    int asked = 0;
    QObject scope;
    answerSaveChanges(&scope, QMessageBox::Save, asked);
    // The author chose Save, but the save failed: the close is called off, one alert is shown, and
    // the changes stay marked as unsaved.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().first().title,
              ZNTVantory::bundle().localizedString("HostSaveErrorTitle"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(window->isVisible());
}

// A save panel that answers later, as the file dialog does once the author has chosen.
class LaterPanelPresenter final : public PanelPresenter {
public:
    explicit LaterPanelPresenter(QString path)
        : m_path(std::move(path))
    {}
    void beginSheetModal(const OpenPanel &, OpenPanel::Completion completion) override
    {
        // The lambda holds its own copy of the completion, since it runs after this call has
        // returned.
        QTimer::singleShot(0, [completion] { completion(OpenPanel::CancelButton, {}); });
    }
    void beginSheetModal(const SavePanel &, SavePanel::Completion completion) override
    {
        ++shown;
        // The path is captured by value too, so the answer does not need the presenter to be alive
        // still.
        QTimer::singleShot(0, [completion, path = m_path] { completion(SavePanel::OKButton, path); });
    }
    // Counts save panels; open panels, which are cancelled, are left out.
    int shown = 0;

private:
    QString m_path;
};

TEST_F(DocumentView, QuitAsksEveryChangedWindowAndGoesOnOnceANewSiteIsSaved)
{
    const QString newPath = m_temp.filePath("new.vsite");
    auto later = std::make_shared<LaterPanelPresenter>(newPath);
    // Takes the place of the fixture's scripted panels, which answer from a queue, so that a save
    // in this test finishes in a later turn of the event loop.
    PanelPresenter::install(later);
    QPointer<DocumentWindow> fresh = DocumentWindow::openNew();
    menuAction(*fresh, "Add Shop Page")->trigger();
    document->pageChanged(document->pages().first());
    // Both windows must have something to save, or quitting would ask fewer than two questions.
    ASSERT_TRUE(fresh->document()->isDocumentEdited() && document->isDocumentEdited());

    int asked = 0;
    QObject scope;
    // One responder for each of the two windows, both armed before quit, which opens the boxes.
    for (int i = 0; i < 2; ++i)
        answerSaveChanges(&scope, QMessageBox::Save, asked);
    DocumentWindow::quit();
    // Quitting carries on after quit() returns, because the new site waits for its panel. Both
    // pointers turn null once both windows are gone.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.isNull() && fresh.isNull(); }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(later->shown, 1) << "only the new site asks for a file";
    QString error;
    EXPECT_TRUE(RWDocumentFile::read(newPath, &error)) << error.toStdString();
}

TEST_F(DocumentView, ANewSiteGetsATitleAndAnAddressThatPublishingUses)
{
    ScriptedSheetPresenter sheets;
    SheetPresenter::setDefaultPresenter(&sheets);
    QPointer<DocumentWindow> fresh = DocumentWindow::openNew();
    menuAction(*fresh, "Add Shop Page")->trigger();

    // Publishing a site without an address asks for it first.
    alerts->answerNext(Alert::FirstButtonReturn);
    menuAction(*fresh, "Publish…")->trigger();
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(alerts->shownAlerts().first().title.contains("no address"));
    // The alert's first button leads to the site settings, so one sheet has been begun and nothing
    // is published yet.
    ASSERT_EQ(sheets.begun().size(), 1);
    auto *sheet = qobject_cast<SiteSettingsSheet *>(sheets.begun().first().sheet.data());
    ASSERT_TRUE(sheet);
    // Accepted addresses are trimmed and end in a slash, added when missing. An empty address is
    // allowed; one without a scheme or host, with another scheme, a query or a user name is
    // refused.
    struct Case {
        const char *typed;
        const char *kept; // nullptr: refused
    } const cases[] = {
        {"", ""},
        {" https://mill.example.com ", "https://mill.example.com/"},
        {"http://example.com/bakery", "http://example.com/bakery/"},
        {"mill.example.com", nullptr},
        {"ftp://mill.example.com/", nullptr},
        {"https://", nullptr},
        {"https://mill.example.com/?page=1", nullptr},
        {"https://baker@mill.example.com/", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        sheet->addressField()->setText(c.typed);
        // The button and the static check are tested on the same input, so the sheet can't accept
        // an address that usableAddress turns down.
        EXPECT_EQ(sheet->okButton()->isEnabled(), c.kept != nullptr);
        EXPECT_EQ(SiteSettingsSheet::usableAddress(c.typed),
                  c.kept ? std::optional<QString>(c.kept) : std::nullopt);
    }
    sheet->titleField()->setText("  ");
    EXPECT_FALSE(sheet->okButton()->isEnabled()) << "a site needs a title";
    sheet->titleField()->setText("Mill Lane Bakery");
    sheet->addressField()->setText("https://mill.example.com");
    const QString site = m_temp.filePath("mill-site");
    // Queued before the sheet ends, because accepting it resumes the publishing that was asked
    // for, and that needs a folder.
    panels->answerNext(OpenPanel::OKButton, {site});
    sheet->endSheet(1);
    TestSupport::processEvents();
    EXPECT_EQ(fresh->document()->siteTitle(), "Mill Lane Bakery");
    // Typed without the final slash and stored with it, so page paths can simply be appended.
    EXPECT_EQ(fresh->document()->siteURL(), "https://mill.example.com/");
    EXPECT_TRUE(fresh->windowTitle().startsWith("Mill Lane Bakery"));
    QFile settings(site + "/rw_common/plugins/vantorypro/data/settings.json");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "published once the address is set";
    const QJsonObject general = QJsonDocument::fromJson(settings.readAll())["general"].toObject();
    // The site address followed by the shop page's folder and file, which shows that publishing
    // used the address just entered.
    EXPECT_EQ(general["pageURL"].toString(), "https://mill.example.com/shop/index.php");

    // Kept in the document.
    const QString saved = m_temp.filePath("mill.vsite");
    // A new site has no file yet, so Save asks for one and takes this answer.
    panels->answerNext(SavePanel::OKButton, {saved});
    menuAction(*fresh, "Save")->trigger();
    QString error;
    const RWDocumentPtr reopened = RWDocumentFile::read(saved, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    EXPECT_EQ(reopened->siteTitle(), "Mill Lane Bakery");
    EXPECT_EQ(reopened->siteURL(), "https://mill.example.com/");
    // The reopened copy has no window, so the test unloads its plug-ins itself.
    for (const RWPagePtr &page : reopened->pages()) {
        if (page->plugin())
            page->plugin()->unloadPluginOnDocumentClose();
    }
    // Everything was saved just above, so this close asks nothing.
    fresh->close();
    TestSupport::processEvents();
    SheetPresenter::setDefaultPresenter(nullptr);
}

TEST_F(DocumentView, ResourcesAreAddedToTheSelectedFolderRemovedAndKeptInTheDocument)
{
    QDir files(m_temp.filePath("files"));
    ASSERT_TRUE(files.mkpath("a") && files.mkpath("b"));
    for (const char *name : {"a/photo.png", "b/photo.png"}) {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Both files have the same name, so each holds its own path as content; the last check
        // uses this to tell which one was kept.
        file.write(QByteArray("PNG ") + name);
    }
    auto *tree = window->findChild<QTreeWidget *>("resources");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)); // a resource: its folder gets them
    // The same folder as the tree's first top-level item, seen from the document's side.
    const RWSiteFolderPtr images =
        std::dynamic_pointer_cast<RWSiteFolder>(document->resources()->children().first());
    ASSERT_TRUE(images);
    // Later positions are counted from here, so the test does not depend on how many images the
    // demo brings.
    const qsizetype before = images->children().size();

    // Two readable files and one that does not exist: the readable ones are added and the missing
    // one is reported, without giving up the whole batch.
    panels->answerNext(OpenPanel::OKButton, {files.filePath("a/photo.png"), files.filePath("b/photo.png"),
                                             files.filePath("gone.png")});
    menuAction(*window, "Add Resources…")->trigger();
    ASSERT_EQ(images->children().size(), before + 2);
    EXPECT_EQ(images->children().at(before)->value("name").toString(), "photo.png");
    EXPECT_EQ(images->children().at(before + 1)->value("name").toString(), "photo 2.png")
        << "one name per folder, as each is published to its own file";
    ASSERT_EQ(alerts->shownAlerts().size(), 1) << "the file that could not be read";
    EXPECT_TRUE(alerts->shownAlerts().first().message.contains("gone.png"));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), int(before + 2));

    // Removing asks first.
    tree->setCurrentItem(tree->topLevelItem(0)->child(int(before + 1)));
    QAction *remove = menuAction(*window, "Remove Resource…");
    ASSERT_TRUE(remove && remove->isEnabled());
    alerts->answerNext(Alert::SecondButtonReturn);
    remove->trigger();
    // The first answer cancels, so both new files are still there.
    EXPECT_EQ(images->children().size(), before + 2);
    // Without a queued answer the alert is confirmed, and the selected "photo 2.png" is removed.
    remove->trigger();
    EXPECT_EQ(images->children().size(), before + 1);
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_FALSE(remove->isEnabled()) << "folders are not removed";

    menuAction(*window, "Save")->trigger();
    QString error;
    const RWDocumentPtr reopened = RWDocumentFile::read(path, &error);
    ASSERT_TRUE(reopened) << error.toStdString();
    const QList<RWSiteResourcePtr> resources = reopened->resources()->allResources();
    // Counts resources through the whole tree; the folder is the only one at the top, so the
    // number matches its own.
    ASSERT_EQ(resources.size(), before + 1);
    EXPECT_EQ(resources.last()->name(), "photo.png");
    // The content names the first file, so the right one of the two was removed and the bytes
    // themselves are kept in the document.
    EXPECT_EQ(resources.last()->data(), "PNG a/photo.png");
    for (const RWPagePtr &page : reopened->pages()) {
        if (page->plugin())
            page->plugin()->unloadPluginOnDocumentClose();
    }
}

} // namespace
