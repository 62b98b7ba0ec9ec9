/*
 * Tests the plug-in's options view: its version label, its credits text and the button that opens
 * the checklist of the published page. Most tests install a small bundle of their own, create a
 * plug-in with a chosen settings tree and build the controller on it; two go through the
 * registered factory as the host would. Opened addresses and alerts are recorded instead of shown,
 * so a test clicks and then reads both lists. The bundle has to be in place before the plug-in is
 * created, because the plug-in's set-up reads from it.
 */
#include "Source/Editor/ZNTVantoryOptionsViewController.h"
#include "Source/Editor/ZNTVantoryOptionsViewRegistration.h"
#include "Source/ZNTVantory.h"

#include "Host/RWDocument.h"
#include "Host/RWPage.h"
#include "Host/SiteExporter.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/Workspace.h"

#include "RecordingWorkspace.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The text the form itself contains, which stays visible when no credits could be loaded.
const QString kFormCredits = QStringLiteral("VantoryPro shop for your site.");

// A throw-away plug-in bundle (version 1.2, build 345) installed while it lives; the font the
// plug-in's set-up needs comes from the real bundle.
class FixtureBundle final {
public:
    FixtureBundle()
    {
        write(QStringLiteral("Info.json"),
              QJsonDocument(QJsonObject{{"CFBundleShortVersionString", "1.2"}, {"CFBundleVersion", "345"}})
                  .toJson());
        write(QStringLiteral("Localizable.json"),
              QJsonDocument(QJsonObject{{"PluginName", "Corner Shop"},
                                        {"DeployedPageCheckNotAvailableTitle", "Not published"},
                                        {"DeployedPageCheckNotAvailableMessage", "Publish the site first."}})
                  .toJson());
        // Read through the default bundle's own path, so it does not matter which plug-in bundle
        // is installed at this moment.
        QFile font(Bundle(Bundle::defaultBundlePath())
                       .pathForResource(QStringLiteral("FontAwesome"), QStringLiteral("ttf"),
                                        QStringLiteral("Fonts")));
        if (font.open(QIODevice::ReadOnly))
            write(QStringLiteral("Fonts/FontAwesome.ttf"), font.readAll());
        // Installed last, when the version, the texts and the font are already in the folder.
        Bundle::setPluginBundlePath(m_dir.path());
    }
    // The path is cleared while the folder still exists; m_dir deletes it after this body.
    ~FixtureBundle() { Bundle::setPluginBundlePath({}); }

    // Writes below the bundle's Resources folder and creates missing folders on the way. It
    // returns void because ASSERT_TRUE leaves the function with a plain return; a failure here is
    // recorded, but the caller goes on.
    void write(const QString &relativePath, const QByteArray &contents)
    {
        const QString path = m_dir.path() + QStringLiteral("/Resources/") + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        // Tests also write files after the bundle was installed, and the reload makes those
        // visible.
        Bundle::pluginBundle().reload();
    }

private:
    QTemporaryDir m_dir;
};

// Records opened addresses and shown alerts while the test runs.
class OptionsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Workspace::setShared(workspace);
        Log::startCapture();
    }
    void TearDown() override
    {
        Log::stopCapture();
        Workspace::setShared({});
        // Tests that call registerOptionsView leave a factory behind, which must not reach the
        // next test.
        ZNTVantory::setOptionsViewControllerFactory({});
    }

    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    std::shared_ptr<ScriptedAlertPresenter> alerts = std::make_shared<ScriptedAlertPresenter>();
    // Declared after `alerts`, from which it is built, so it is also destroyed before it.
    AlertPresenterScope alertScope{alerts};
};

// The page's plug-in with the given settings tree; unloaded when the test ends.
struct Page {
    // The default argument is evaluated anew on each call, so two pages never share a settings
    // tree.
    explicit Page(const DictionaryPtr &panels = Dictionary::create())
        : plugin(ZNTVantory::init())
    {
        plugin->setPanels(panels);
    }
    ~Page() { plugin->unloadPluginOnDocumentClose(); }
    std::shared_ptr<ZNTVantory> plugin;
};

// Puts the address at JSON, settings, general, checklistURL and the editor's branch at RW. Both
// are plain Values, so a case can pass one of the wrong kind, such as a string where a dictionary
// belongs.
DictionaryPtr panelsWith(const Value &rw, const Value &checklistURL)
{
    auto general = Dictionary::create();
    general->setValue(checklistURL, QStringLiteral("checklistURL"));
    auto panels = Dictionary::create(
        {{"JSON", Dictionary::create({{"settings", Dictionary::create({{"general", general}})}})}});
    panels->setValue(rw, QStringLiteral("RW"));
    return panels;
}

} // namespace

TEST_F(OptionsViewTest, LabelShowsPluginNameAndVersionAndCreditsComeFromTheBundle)
{
    FixtureBundle bundle;
    bundle.write(QStringLiteral("VantoryProCredits.rtfd/TXT.html"),
                 "<p>Made by the <b>corner</b> team.</p><img src=\"logo.png\">");
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The write above has already created the folder that QImage::save needs.
    ASSERT_TRUE(logo.save(Bundle::pluginBundle().resourcePath() + "/VantoryProCredits.rtfd/logo.png"));
    Page page;

    const auto controller = ZNTVantoryOptionsViewController::initWithRepresentedObject(page.plugin);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->representedObject(), page.plugin);
    // The parts are the localized plug-in name, the short version and, in brackets, the build
    // number.
    EXPECT_EQ(controller->appVersionLabel()->text(), "Corner Shop 1.2 (345)");
    // The sentence is exactly 24 characters long; the cut drops whatever the image adds to the
    // plain text after it.
    EXPECT_EQ(controller->creditsTextView()->toPlainText().trimmed().left(24), "Made by the corner team.");
    // The attachment is found beside the document, not in the working folder.
    const QVariant image = controller->creditsTextView()->loadResource(QTextDocument::ImageResource,
                                                                       QUrl(QStringLiteral("logo.png")));
    EXPECT_FALSE(image.isNull());
}

TEST_F(OptionsViewTest, MissingCreditsLeaveTheFormTextAndAreLogged)
{
    FixtureBundle bundle;
    Page page;

    const auto controller = ZNTVantoryOptionsViewController::initWithRepresentedObject(page.plugin);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->creditsTextView()->toPlainText().trimmed(), kFormCredits);
    // The missing file is not silent: the log names the document that could not be read.
    EXPECT_TRUE(Log::capturedLines().contains("Vantory: cannot read the credits VantoryProCredits.rtfd"))
        << Log::capturedLines().join('\n').toStdString();
}

TEST_F(OptionsViewTest, NoControllerWithoutPlugin)
{
    // Without a plug-in the result is null, not a controller with an empty view.
    EXPECT_FALSE(ZNTVantoryOptionsViewController::initWithRepresentedObject({}));
}

TEST_F(OptionsViewTest, DeployedPageButtonOpensTheChecklistOnlyOncePublished)
{
    FixtureBundle bundle;
    const QString checklist = QStringLiteral("https://shop.example/shop/index.php?checklist");
    struct Case {
        const char *name;
        DictionaryPtr panels;
        bool alert;
        QList<QUrl> opened;
    };
    // The alert depends on whether pagePublished is stored, not on its value: false still counts
    // as published, while a string in place of the branch does not. A published page whose address
    // is missing or has a file scheme gives neither an alert nor an opened address.
    const Case cases[] = {
        {"empty settings tree", Dictionary::create(), true, {}},
        {"no publish flag", panelsWith(Dictionary::create(), checklist), true, {}},
        {"editor branch of the wrong kind", panelsWith(QStringLiteral("pagePublished"), checklist), true, {}},
        {"published",
         panelsWith(Dictionary::create({{"pagePublished", true}}), checklist),
         false,
         {QUrl(checklist)}},
        {"any stored flag counts",
         panelsWith(Dictionary::create({{"pagePublished", false}}), checklist),
         false,
         {QUrl(checklist)}},
        {"published without checklist address",
         panelsWith(Dictionary::create({{"pagePublished", true}}), {}),
         false,
         {}},
        {"checklist address of another scheme",
         panelsWith(Dictionary::create({{"pagePublished", true}}), QStringLiteral("file:///etc/passwd")),
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders belong to the fixture and outlive a case, so both are emptied before the
        // next click.
        workspace->opened.clear();
        alerts->clear();
        Page page(c.panels);
        const auto controller = ZNTVantoryOptionsViewController::initWithRepresentedObject(page.plugin);
        ASSERT_TRUE(controller);

        controller->deployedPageButton()->click();

        EXPECT_EQ(workspace->opened, c.opened);
        // Stops the test on a wrong count, because first() below needs an alert to exist.
        ASSERT_EQ(alerts->shownAlerts().size(), c.alert ? 1 : 0);
        if (c.alert) {
            const Alert &alert = alerts->shownAlerts().first();
            EXPECT_EQ(alert.title, "Not published");
            EXPECT_EQ(alert.message, "Publish the site first.");
            EXPECT_TRUE(alert.buttons.isEmpty());
        }
    }
}

TEST_F(OptionsViewTest, ChecklistOfThePublishedSiteOpensAfterTheFirstSiteExport)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    RWAbstractPlugin::setTempFilesRoot(temp.filePath(QStringLiteral("tmp")));
    auto document = std::make_shared<RWDocument>();
    document->setSiteURL(QStringLiteral("https://bakery.example/"));
    auto rwPage = std::make_shared<RWPage>(QStringLiteral("Shop"));
    rwPage->setFolder(QStringLiteral("shop"));
    document->addPage(rwPage);
    // The settings hold no checklist address here, so the one opened later can only come from the
    // export.
    auto settings = Dictionary::create(
        {{"general", Dictionary::create({{"shopName", "Bakery"}})}, {"email", Dictionary::create()}});
    Page page(Dictionary::create({{"JSON", Dictionary::create({{"settings", settings}})},
                                  {"PHP", Dictionary::create({{"config", Dictionary::create()}})},
                                  {"RW", Dictionary::create()}}));
    page.plugin->setIsValidInstance(true);
    rwPage->setPlugin(page.plugin);
    // The factory has to be registered before the view is requested two lines below.
    registerOptionsView();
    QPointer<QWidget> view = page.plugin->optionsAndConfigurationView();
    ASSERT_TRUE(view);
    auto *button = view->findChild<QPushButton *>(QStringLiteral("deployedPageButton"));
    ASSERT_TRUE(button);

    // Before the export the page counts as unpublished: one alert and nothing opened.
    button->click();
    EXPECT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(workspace->opened.isEmpty());

    const SiteExporter::Result result = SiteExporter(document).exportSite(temp.filePath("site"), "publish");
    ASSERT_TRUE(result.ok) << result.problems.join('\n').toStdString();
    // The same button of the same view is used again, so the publish state must be read at the
    // click and not when the view was built.
    button->click();

    // Still the one alert from the first click; the second click added none.
    EXPECT_EQ(alerts->shownAlerts().size(), 1);
    ASSERT_EQ(workspace->opened.size(), 1);
    const QString opened = workspace->opened.first().toString();
    // The start comes from the site address and the page's folder. The file name in between is
    // left open.
    EXPECT_TRUE(opened.startsWith("https://bakery.example/shop/")) << opened.toStdString();
    EXPECT_TRUE(opened.endsWith("?checklist")) << opened.toStdString();
    // Takes the plug-in off the page before `page` goes out of scope and unloads it.
    rwPage->setPlugin({});
}

TEST_F(OptionsViewTest, RegisteredFactoryGivesOneViewThatGoesWithThePage)
{
    // The real bundle: its credits and alert texts are shipped.
    registerOptionsView();
    // Held by pointer so that the test can end the page's life before its own end.
    auto page = std::make_unique<Page>();
    QPointer<QWidget> view = page->plugin->optionsAndConfigurationView();
    ASSERT_TRUE(view);
    // Asking again returns the same widget instead of building a second one.
    EXPECT_EQ(page->plugin->optionsAndConfigurationView(), view.data());
    auto controller =
        std::dynamic_pointer_cast<ZNTVantoryOptionsViewController>(page->plugin->optionsViewController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->appVersionLabel()->text(), ZNTVantory::versionString(true));
    EXPECT_NE(controller->creditsTextView()->toPlainText().trimmed(), kFormCredits);
    controller->deployedPageButton()->click();
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    // A title equal to its key would mean that the shipped texts have no entry for it.
    EXPECT_NE(alerts->shownAlerts().first().title, "DeployedPageCheckNotAvailableTitle");
    EXPECT_NE(alerts->shownAlerts().first().message, "DeployedPageCheckNotAvailableMessage");

    // A view that its holder deleted is built again on the next request.
    delete view.data();
    QWidget *again = page->plugin->optionsAndConfigurationView();
    ASSERT_TRUE(again);
    // Finding the label shows that the whole form was rebuilt, not just an empty widget.
    EXPECT_TRUE(again->findChild<QLabel *>(QStringLiteral("appVersionLabel")));

    QPointer<QWidget> current = again;
    // The test's own reference goes first; otherwise it would keep the controller alive beyond the
    // page and could hide a view that is not released.
    controller.reset();
    page.reset();
    EXPECT_FALSE(current) << "the view outlived its page";
}

TEST_F(OptionsViewTest, CreditLinksOpenOnlyWebAndMailAddresses)
{
    FixtureBundle bundle;
    Page page;
    const auto controller = ZNTVantoryOptionsViewController::initWithRepresentedObject(page.plugin);
    ASSERT_TRUE(controller);
    const QList<QUrl> clicked = {QUrl("https://fontawesome.com/"), QUrl("mailto:team@example.com"),
                                 QUrl("file:///etc/passwd"), QUrl("logo.png")};
    // The signal is emitted directly, which stands in for a click without needing the links to be
    // laid out in the credits.
    for (const QUrl &url : clicked)
        emit controller->creditsTextView()->anchorClicked(url);
    // The https and mailto addresses arrive in click order. The file address and the relative
    // "logo.png", which has no scheme, are dropped.
    EXPECT_EQ(workspace->opened,
              (QList<QUrl>{QUrl("https://fontawesome.com/"), QUrl("mailto:team@example.com")}));
    // The view itself loads no clicked address in place of the credits.
    EXPECT_FALSE(controller->creditsTextView()->openLinks());
}
