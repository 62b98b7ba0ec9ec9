// The plug-in object: set-up, change signalling, editor-type flags, panel observations,
// document load and unload.

#include "FoundationFixtures.h"
#include "TestSupport.h"

#include "Host/RWNotifications.h"
#include "Platform/Fonts.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ViewController.h"
#include "Source/ZNTVantory.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A plug-in on a page of an open document, with an RW branch to edit.
struct PluginOnPage {
    PluginOnPage()
    {
        plugin = ZNTVantory::init();
        rw = Dictionary::create({{"headerEditorType", "Markdown"}, {"footerEditorType", "Markdown"}});
        plugin->panels()->setValue(rw, "RW");
        page = open.addPluginPage(plugin);
        open.document->clearChanges();
    }
    int changes() const { return open.document->changeCount(); }

    OpenDocument open;
    ZNTVantoryPtr plugin;
    DictionaryPtr rw;
    RWPagePtr page;
};

TEST(ZNTVantoryLifecycleTest, NewPageStartsEmptyInvalidAndSetUp)
{
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    EXPECT_FALSE(plugin->openingSaving());
    EXPECT_FALSE(plugin->isValidInstance());
    EXPECT_FALSE(plugin->isPluginLoaded());
    ASSERT_TRUE(plugin->products());
    EXPECT_EQ(plugin->products()->count(), 0);
    ASSERT_TRUE(plugin->panels());
    EXPECT_TRUE(plugin->panels()->isEmpty());
    EXPECT_TRUE(plugin->panelsVisibleKeys().empty());
    EXPECT_TRUE(Fonts::isFamilyAvailable("FontAwesome"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    for (const QString &name :
         {kRWExporterSiteExportDidStart, kRWExporterSiteExportDidEnd, kRWExporterPageExportDidStart,
          kRWExporterPageExportDidEnd, RWDocumentViewDidSwitchTabs})
        EXPECT_TRUE(center.isObserving(plugin.get(), name)) << name.toStdString();
}

TEST(ZNTVantoryLifecycleTest, EditsReachTheHostOnlyAfterThePluginWasSelected)
{
    PluginOnPage fixture;
    fixture.rw->setValue(true, "enableHeaderHTMLEditing");
    EXPECT_EQ(fixture.changes(), 0);
    EXPECT_FALSE(fixture.page->isChanged());

    fixture.plugin->pluginWasSelected();
    EXPECT_TRUE(fixture.plugin->isPluginLoaded());
    fixture.rw->setValue(false, "enableHeaderHTMLEditing");
    EXPECT_EQ(fixture.changes(), 1);
    EXPECT_TRUE(fixture.page->isChanged());
    fixture.rw->setValue("x", "notObserved");
    EXPECT_EQ(fixture.changes(), 1) << "only the observed keys signal";
}

TEST(ZNTVantoryLifecycleTest, ReplacingTheSettingsBranchStillSignals)
{
    PluginOnPage fixture;
    fixture.plugin->pluginWasSelected();
    auto newRW = Dictionary::create({{"headerEditorType", "HTML"}});
    fixture.plugin->panels()->setValue(newRW, "RW");
    EXPECT_GT(fixture.changes(), 0);
    fixture.open.document->clearChanges();
    const int before = fixture.changes();
    newRW->setValue("StyledText", "footerEditorType");
    EXPECT_GT(fixture.changes(), before) << "the observation moved to the new branch";
    fixture.rw->setValue("HTML", "footerEditorType");
    EXPECT_EQ(newRW->value("enableFooterStyledTextEditing"), Value(true))
        << "the old branch no longer counts";
}

struct EditorTypeCase {
    const char *type;
    bool markdown, html, styled;
};

class EditorTypeFlagsTest : public ::testing::TestWithParam<EditorTypeCase> {};

TEST_P(EditorTypeFlagsTest, HeaderAndFooterFlagsFollowTheirEditorType)
{
    const EditorTypeCase c = GetParam();
    PluginOnPage fixture;
    for (const QString part : {"Header", "Footer"}) {
        fixture.rw->setValue(c.type, part.toLower() + "EditorType");
        EXPECT_EQ(fixture.rw->value("enable" + part + "MarkdownEditing"), Value(c.markdown))
            << part.toStdString();
        EXPECT_EQ(fixture.rw->value("enable" + part + "HTMLEditing"), Value(c.html)) << part.toStdString();
        EXPECT_EQ(fixture.rw->value("enable" + part + "StyledTextEditing"), Value(c.styled))
            << part.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, EditorTypeFlagsTest,
                         ::testing::Values(EditorTypeCase{"Markdown", true, false, false},
                                           EditorTypeCase{"HTML", false, true, false},
                                           EditorTypeCase{"StyledText", false, false, true},
                                           EditorTypeCase{"html", false, false, false},
                                           EditorTypeCase{"Plain", false, false, false}));

TEST(ZNTVantoryLifecycleTest, HeaderTypeChangeLeavesTheFooterFlagsAlone)
{
    PluginOnPage fixture;
    fixture.rw->setValue(true, "enableFooterHTMLEditing"); // footer flags in a state no type gives
    fixture.rw->setValue("HTML", "headerEditorType");
    EXPECT_EQ(fixture.rw->value("enableFooterMarkdownEditing"), Value(true));
    EXPECT_EQ(fixture.rw->value("enableFooterHTMLEditing"), Value(true));
    EXPECT_EQ(fixture.rw->value("enableHeaderHTMLEditing"), Value(true));
}

TEST(ZNTVantoryLifecycleTest, PanelKeysSignalAndAreForgottenAtUnload)
{
    PluginOnPage fixture;
    fixture.plugin->pluginWasSelected();
    auto settings = Dictionary::create();
    auto general = Dictionary::create();
    fixture.plugin->panels()->setValue(Dictionary::create({{"settings", settings}, {"general", general}}),
                                       "JSON");
    fixture.open.document->clearChanges();
    const int before = fixture.changes();

    fixture.plugin->observePanelKey(settings, "currency");
    fixture.plugin->observePanelKey(settings, "weightUnit");
    fixture.plugin->observePanelKey(general, "shopName");
    ASSERT_EQ(fixture.plugin->panelsVisibleKeys().size(), 2u);
    EXPECT_EQ(fixture.plugin->panelsVisibleKeys().at(0).keys, QStringList({"currency", "weightUnit"}));

    settings->setValue("EUR", "currency");
    general->setValue("Shop", "shopName");
    EXPECT_EQ(fixture.changes(), before + 2);

    fixture.plugin->unloadPluginOnDocumentClose();
    EXPECT_FALSE(settings->isObservedBy(fixture.plugin.get()));
    EXPECT_FALSE(general->isObservedBy(fixture.plugin.get()));
    EXPECT_TRUE(fixture.plugin->panelsVisibleKeys().empty());
    settings->setValue("USD", "currency");
    EXPECT_EQ(fixture.changes(), before + 2);
}

TEST(ZNTVantoryLifecycleTest, ASecondSetUpStopsObservingThePanelKeysItForgets)
{
    PluginOnPage fixture;
    fixture.plugin->pluginWasSelected();
    auto settings = Dictionary::create();
    fixture.plugin->observePanelKey(settings, "currency");
    ASSERT_TRUE(settings->isObservedBy(fixture.plugin.get()));

    fixture.plugin->finishSetup();
    EXPECT_FALSE(settings->isObservedBy(fixture.plugin.get()));
    EXPECT_TRUE(fixture.plugin->panelsVisibleKeys().empty());
    const int before = fixture.changes();
    settings->setValue("EUR", "currency");
    EXPECT_EQ(fixture.changes(), before);
    // Its own keys are still observed, once.
    fixture.rw->setValue(true, "enableHeaderHTMLEditing");
    EXPECT_EQ(fixture.changes(), before + 1);
}

TEST(ZNTVantoryLifecycleTest, PanelRegistryDoesNotKeepDictionariesAlive)
{
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    std::weak_ptr<Dictionary> weak;
    {
        auto settings = Dictionary::create();
        weak = settings;
        plugin->observePanelKey(settings, "currency");
    }
    EXPECT_TRUE(weak.expired());
    plugin->unloadPluginOnDocumentClose(); // a freed dictionary is passed over
    EXPECT_TRUE(plugin->isUnloaded());
}

struct LoadCase {
    const char *name;
    bool withRW;
    Value stored;
    bool expectChanged;
    Value expectStored;
};

class DocumentWasLoadedTest : public ::testing::TestWithParam<LoadCase> {};

// The fixture bundle's "ZNTExportVersion" is the text "3".
TEST_P(DocumentWasLoadedTest, OlderExportVersionMarksThePageChangedEvenBeforeSelection)
{
    const LoadCase c = GetParam();
    FixtureBundle bundle({{"ZNTExportVersion", "3"}}, {});
    OpenDocument open;
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    if (c.withRW) {
        auto rw = Dictionary::create();
        rw->setValue(c.stored, "exportVersion");
        plugin->panels()->setValue(rw, "RW");
    }
    open.addPluginPage(plugin);
    plugin->documentWasLoaded();
    EXPECT_EQ(open.document->isDocumentEdited(), c.expectChanged);
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.exportVersion"), c.expectStored);
    if (!c.withRW) {
        EXPECT_FALSE(plugin->panels()->contains("RW")) << "nothing stored without RW";
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, DocumentWasLoadedTest,
                         ::testing::Values(LoadCase{"NoRW", false, {}, true, {}},
                                           LoadCase{"Absent", true, {}, true, Value("3")},
                                           LoadCase{"Older", true, 2, true, Value("3")},
                                           LoadCase{"OlderAsText", true, "2", true, Value("3")},
                                           LoadCase{"Equal", true, 3, false, Value(3)},
                                           LoadCase{"Newer", true, 7, false, Value(7)},
                                           LoadCase{"Negative", true, -1, true, Value("3")}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ZNTVantoryLifecycleTest, UnloadReleasesTheModelOnceAndStopsObserving)
{
    PluginOnPage fixture;
    fixture.plugin->pluginWasSelected();
    fixture.plugin->unloadPluginOnDocumentClose();
    EXPECT_TRUE(fixture.plugin->isUnloaded());
    EXPECT_FALSE(fixture.plugin->products());
    EXPECT_FALSE(fixture.plugin->panels());
    EXPECT_FALSE(NotificationCenter::defaultCenter().isObserving(fixture.plugin.get()));
    EXPECT_FALSE(fixture.rw->isObservedBy(fixture.plugin.get()));
    const int before = fixture.changes();
    fixture.rw->setValue("HTML", "headerEditorType");
    EXPECT_EQ(fixture.changes(), before);
    EXPECT_EQ(fixture.rw->value("enableHeaderHTMLEditing"), Value(false)) << "flags no longer follow";

    fixture.plugin->unloadPluginOnDocumentClose(); // a second call does nothing
    EXPECT_TRUE(fixture.plugin->isUnloaded());
    EXPECT_EQ(fixture.plugin->userInteractionAndEditingView(), nullptr);
}

TEST(ZNTVantoryLifecycleTest, FreeingAPluginThatWasNeverUnloadedUnloadsIt)
{
    auto rw = Dictionary::create();
    const void *address = nullptr;
    {
        ZNTVantoryPtr plugin = ZNTVantory::init();
        plugin->panels()->setValue(rw, "RW");
        auto settings = Dictionary::create();
        plugin->observePanelKey(rw, "extra");
        address = plugin.get();
        EXPECT_TRUE(rw->isObservedBy(address));
    }
    EXPECT_FALSE(rw->isObservedBy(address));
    EXPECT_FALSE(NotificationCenter::defaultCenter().isObserving(address));
    rw->setValue("HTML", "headerEditorType"); // nothing is left to call into the freed object
}

// View controllers and the feed client come from factories that later libraries set.
class FakeViewController final : public ViewController {
public:
    explicit FakeViewController(bool forceValid)
        : forceValid(forceValid)
    {}
    QWidget *view() override { return nullptr; }
    bool forceValid;
};

class FakeFeedClient final : public ZNTVantoryFeedClient {
public:
    void postChecklistAvailableNotification(const QString &url) override { posted << url; }
    QStringList posted;
};

class FactoryTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ZNTVantory::setContentViewControllerFactory({});
        ZNTVantory::setOptionsViewControllerFactory({});
        ZNTVantory::setNotificationManagerFactory({});
        ZNTVantory::setHexColorTransformerFactory({});
    }
};

TEST_F(FactoryTest, ViewControllersAreMadeOnceWithTheValidityAsForceFlagAndReleasedAtUnload)
{
    int contentMade = 0, optionsMade = 0;
    std::weak_ptr<ZNTVantory> handedOver;
    ZNTVantory::setContentViewControllerFactory([&](const ZNTVantoryPtr &plugin, bool forceValid) {
        ++contentMade;
        handedOver = plugin;
        return std::make_shared<FakeViewController>(forceValid);
    });
    ZNTVantory::setOptionsViewControllerFactory([&](const ZNTVantoryPtr &) {
        ++optionsMade;
        return std::make_shared<FakeViewController>(false);
    });
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    plugin->setIsValidInstance(true);
    plugin->userInteractionAndEditingView();
    plugin->userInteractionAndEditingView();
    plugin->optionsAndConfigurationView();
    plugin->optionsAndConfigurationView();
    EXPECT_EQ(contentMade, 1);
    EXPECT_EQ(optionsMade, 1);
    EXPECT_EQ(handedOver.lock(), plugin);
    auto content = std::dynamic_pointer_cast<FakeViewController>(plugin->contentViewController());
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->forceValid);

    std::weak_ptr<ViewController> weakContent = plugin->contentViewController();
    content.reset();
    plugin->unloadPluginOnDocumentClose();
    EXPECT_TRUE(weakContent.expired());
    EXPECT_FALSE(plugin->optionsViewController());
}

TEST_F(FactoryTest, FeedClientIsMadeAtSetUpAndOutlivesUnload)
{
    int made = 0;
    ZNTVantory::setNotificationManagerFactory([&](ZNTVantory &) {
        ++made;
        return std::make_shared<FakeFeedClient>();
    });
    const ZNTVantoryPtr plugin = ZNTVantory::init();
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(plugin->sharedNotificationManager());
    plugin->finishSetup();
    EXPECT_EQ(made, 1) << "an existing client is kept";
    plugin->unloadPluginOnDocumentClose();
    EXPECT_TRUE(plugin->sharedNotificationManager());
}

TEST_F(FactoryTest, EachSetUpRegistersANewHexColourTransformer)
{
    class Identity final : public ValueTransformer {
    public:
        Value transformedValue(const Value &value) const override { return value; }
    };
    ZNTVantory::setHexColorTransformerFactory([] { return std::make_shared<Identity>(); });
    const ZNTVantoryPtr first = ZNTVantory::init();
    const ValueTransformerPtr registered =
        ValueTransformerRegistry::shared().valueTransformer("ZNTVantoryHexColorValueTransformer");
    ASSERT_TRUE(registered);
    const ZNTVantoryPtr second = ZNTVantory::init();
    const ValueTransformerPtr replaced =
        ValueTransformerRegistry::shared().valueTransformer("ZNTVantoryHexColorValueTransformer");
    ASSERT_TRUE(replaced);
    EXPECT_NE(registered, replaced);
}

TEST(ZNTVantoryLifecycleTest, SetUpTwiceObservesEachKeyOnce)
{
    PluginOnPage fixture;
    fixture.plugin->finishSetup();
    fixture.plugin->pluginWasSelected();
    fixture.rw->setValue(true, "enableFooterHTMLEditing");
    EXPECT_EQ(fixture.changes(), 1);
    int delivered = 0;
    NotificationCenter::defaultCenter().addObserver(&delivered, kRWExporterSiteExportDidStart,
                                                    [&](const Notification &) { ++delivered; });
    NotificationCenter::defaultCenter().postNotification(kRWExporterSiteExportDidStart);
    NotificationCenter::defaultCenter().removeObserver(&delivered);
    EXPECT_EQ(delivered, 1);
}

// The children run with a font configuration that knows no fonts, so that the family is not
// already installed on the system.
void hideSystemFonts(const QString &folder)
{
    QFile config(folder + "/fonts.conf");
    if (config.open(QIODevice::WriteOnly))
        config.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    qputenv("FONTCONFIG_FILE", config.fileName().toUtf8());
}

// A missing font file stops the program.
TEST(ZNTVantoryDeathTest, MissingFontFileIsAPackagingError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            FixtureBundle bundle({}, {}, false);
            hideSystemFonts(bundle.path());
            ZNTVantory::init();
        },
        "ZNTActivateFont.*fontURL.*source/ZNTVantory");
}

TEST(ZNTVantoryDeathTest, FailedFontRegistrationIsLoggedAndSetUpGoesOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FixtureBundle bundle({}, {}, false);
            hideSystemFonts(bundle.path());
            bundle.writeResource("Fonts/FontAwesome.ttf", "not a font");
            Log::startCapture();
            const ZNTVantoryPtr plugin = ZNTVantory::init();
            const QStringList lines = Log::capturedLines();
            const bool ok = plugin && lines.size() == 1 && lines.first().contains("could not be registered");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
