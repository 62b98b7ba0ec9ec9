/*
 * Exercises how a whole page is archived, reopened and brought forward from older layouts. The
 * tests build a page in memory or write raw archives from nested dictionaries, open them, and
 * compare settings trees as values and catalogues as archived bytes. Conversion from layout 1 has
 * two halves: decoding changes the products and leaves hand-over keys under RW, then the editor
 * load moves the settings and stamps layout 4. The id counter and the notification manager factory
 * are shared by all pages in the process, so the fixture resets the counter before each test, and
 * the test that installs a factory takes it out again.
 */
#include "ModelFixtures.h"

#include "Source/ZNTVantoryIdCounter.h"
#include "Source/ZNTVantoryMigration.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"

#include "TestSupport.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

using ModelFixtures::open;
using ModelFixtures::rawArchive;
using ModelFixtures::saveAndReopen;
using ModelFixtures::simulateEditorLoad;

using D = QList<std::pair<QString, Value>>;
// Takes a braced list of pairs, so whole trees can be written inline; the outer braces at a call
// are the list, the inner ones a single key with its value.
DictionaryPtr dict(const D &items)
{
    auto d = Dictionary::create();
    for (const auto &[k, v] : items)
        d->setValue(v, k);
    return d;
}

// Archive bytes stand in for a comparison of products: two catalogues count as equal when their
// encoded fields match, ids and export states included.
QByteArray productsData(const ZNTVantory &plugin)
{
    return KeyedArchiver::archivedData(plugin.products());
}

// A page's archive as an older plug-in wrote it.
QByteArray pageArchive(const DictionaryPtr &panels, const ArrayPtr &products)
{
    // Written field by field and not by the page's own encoder, which would stamp the current
    // layout and the highest id into the tree. The caller's RW branch, or its absence, thus
    // decides which layout the decoder sees.
    return rawArchive("ZNTVantory", {{"isValidInstance", true}, {"panels", panels}, {"products", products}});
}

// A product whose versions carry the layout-2 "shipping" flag instead of a delivery.
ZNTVantoryProductPtr layoutTwoProduct(qint64 exportState)
{
    auto product = ModelFixtures::fullProduct();
    product->setExportState(exportState);
    // toDictionary gives the live record, so these edits change the product itself and not a copy
    // of its version.
    for (const Value &v : *product->versions()) {
        const DictionaryPtr version = v.toDictionary();
        version->removeValue("delivery");
        version->setValue(1, "shipping");
    }
    return product;
}

// Settings in the places of layout 1, for the fuzzing test.
DictionaryPtr layoutOneTreeForFuzzing()
{
    // Holds one example of each shape the conversion has to take apart: flat payment keys, option
    // sets inside the settings group, and month names in one comma-separated string.
    return dict(
        {{"settings", dict({{"payment", dict({{"paypal", true}, {"paypalName", "PayPal"}})},
                            {"optionSets", Array::create({dict({{"setOptions", Array::create()}})})}})},
         {"localization", dict({{"dateTime", dict({{"months", "Jan,Feb"}})}})},
         {"cart", Dictionary::create()}});
}

class PageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unarchiver finds classes by name, and an unknown name fails the decode, so the
        // plug-in class has to be registered before an archive is opened.
        ZNTVantory::registerPluginClass();
        // Leaves the counter without a value, so ids and the stored highest id do not depend on
        // the tests that ran before.
        ZNTVantoryIdCounter::resetForTesting();
    }

    // A page with every kind of record, as the editor leaves it.
    static ZNTVantoryPtr fullPage()
    {
        // No savingVersion or highestID is put into the tree here, so when they appear later they
        // come from saving.
        auto plugin = ZNTVantory::init();
        plugin->products()->append(ModelFixtures::fullProduct("A", "B"));
        plugin->products()->append(ModelFixtures::fullProduct("C", "D"));
        plugin->products()->append(ZNTVantoryProduct::create());
        auto cost = ZNTVantorySettings::costRecord();
        cost->setValue("SALE", "couponCode");
        cost->setValue(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1700000000000)), "couponUpdate");
        // The step record is made from the list it will join, so the same array is passed as
        // argument and then appended to.
        cost->array("steps")->append(ZNTVantorySettings::stepRecord(cost->array("steps")));
        auto shipping = ZNTVantorySettings::shippingRecord();
        shipping->array("countries")->append("DE");
        plugin->panels()->setValue(
            dict({{"localization",
                   dict({{"dateTime", dict({{"months", Array::fromStrings({"Jan", "Feb"})}})}})},
                  {"settings", dict({{"general", dict({{"siteURL", "https://shop.example/"}})}})},
                  {"payment", dict({{"paypal", dict({{"enable", true}, {"commission", 2.5}})}})},
                  {"cart", dict({{"costs", Array::create({cost})},
                                 {"optionSets", Array::create({ZNTVantorySettings::optionSetRecord()})},
                                 {"shipping", Array::create({shipping})}})}}),
            "JSON");
        plugin->panels()->setValue(dict({{"config", dict({{"VT_DEBUG_MODE", "0"}, {"VT_TAX", 19}})}}), "PHP");
        plugin->panels()->setValue(dict({{"headerEditorType", "StyledText"},
                                         {"footerEditorType", "Markdown"},
                                         {"headerStyledText", StyledText::fromHtml("<p><b>Hi</b></p>")},
                                         {"blacklist", Array::create({ZNTVantorySettings::blacklistEntry()})},
                                         {"pagePublished", true},
                                         {"exportVersion", 3}}),
                                   "RW");
        return plugin;
    }
};

TEST_F(PageArchiveTest, APageWithEveryKindOfRecordReopensEqual)
{
    const auto page = fullPage();
    // A missing flag reads as valid, so only a stored false shows that the flag went through the
    // archive.
    page->setIsValidInstance(false);
    // Reading the counter without a check is sound here because building the page has already
    // drawn ids.
    const qint64 highest = *ZNTVantoryIdCounter::current();

    const QByteArray data = KeyedArchiver::archivedData(Value(page));
    // The live tree is stamped at save.
    EXPECT_EQ(page->panels()->valueForKeyPath("RW.savingVersion"), Value(4));
    // The stamp is the counter's value at save. It is what lets a later process continue above all
    // ids already used.
    EXPECT_EQ(page->panels()->valueForKeyPath("RW.highestID"), Value(highest));

    ZNTVantoryIdCounter::resetForTesting(); // as in a new process
    // The counter is empty at this point, so the value found after opening can come from nothing
    // but the highest id stored in the archive.
    const auto reopened = open(data);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(ZNTVantoryIdCounter::current(), highest);
    EXPECT_TRUE(reopened->openingSaving());
    EXPECT_FALSE(reopened->isValidInstance());
    EXPECT_EQ(Value(reopened->panels()), Value(page->panels()));
    EXPECT_EQ(productsData(*reopened), productsData(*page));
    EXPECT_EQ(reopened->products()->count(), 3);
    // A page of the current layout keeps the -1 of the full product; the conversion from layout 1
    // would have turned it into 1.
    EXPECT_EQ(reopened->products()->at(0).toObject<ZNTVantoryProduct>()->exportState(), -1);

    // Saved again, the same page gives the same archive.
    EXPECT_EQ(KeyedArchiver::archivedData(Value(reopened)), data);
    // Drawn after the second save on purpose: a new id before it would raise the stored highest id
    // and make the two archives differ.
    EXPECT_EQ(ZNTVantory::nextId(), highest + 1);
    page->unloadPluginOnDocumentClose();
    reopened->unloadPluginOnDocumentClose();
}

TEST_F(PageArchiveTest, ANeverEditedPageGetsNoArchiveKeysAndReopensAsANewTree)
{
    auto page = ZNTVantory::init();
    // Gives the counter a value, so the empty tree below is not merely the result of having no id
    // to store. Without an RW branch, saving stamps nothing and does not create the branch.
    ZNTVantory::nextId();
    const auto reopened = saveAndReopen(page);
    EXPECT_TRUE(page->panels()->isEmpty());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->panels()->isEmpty());
    EXPECT_TRUE(reopened->products()->isEmpty());
    // A page from init is not valid until told so, and that false survives the archive instead of
    // falling back to the default of true.
    EXPECT_TRUE(reopened->isValidInstance() == false);
}

TEST_F(PageArchiveTest, AnEmptyCounterRemovesTheStoredHighestId)
{
    auto page = ZNTVantory::init();
    // The 99 is a stale value with no counter behind it. Since RW exists, saving does stamp it:
    // the layout number is written and the highest id is taken out.
    page->panels()->setValue(dict({{"highestID", 99}}), "RW");
    ZNTVantoryIdCounter::resetForTesting();
    KeyedArchiver::archivedData(Value(page));
    EXPECT_FALSE(page->panels()->dictionary("RW")->contains("highestID"));
    EXPECT_EQ(page->panels()->valueForKeyPath("RW.savingVersion"), Value(4));
}

TEST_F(PageArchiveTest, AValidityFlagMissingFromTheArchiveReadsAsValid)
{
    // The two other fields are given, so the flag is the one thing the decoder has to fill in by
    // itself.
    const auto page =
        open(rawArchive("ZNTVantory", {{"panels", Dictionary::create()}, {"products", Array::create()}}));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isValidInstance());
}

TEST_F(PageArchiveTest, ANewerLayoutIsRefusedWithTheAlertAndNoSetUp)
{
    int setUps = 0;
    // The factory counts how often a page is set up and hands back an empty client. It holds a
    // reference to a local variable, so it must be removed before the test returns.
    ZNTVantory::setNotificationManagerFactory([&](ZNTVantory &) {
        ++setUps;
        return std::shared_ptr<ZNTVantoryFeedClient>();
    });
    // Besides the next layout and a far later one, -1 is refused too: a negative number does not
    // pass for an old layout.
    for (const qint64 layout : {Q_INT64_C(5), Q_INT64_C(-1), Q_INT64_C(1000)}) {
        SCOPED_TRACE(layout);
        // A new presenter for each layout keeps the count of shown alerts at one per pass.
        auto presenter = std::make_shared<ScriptedAlertPresenter>();
        AlertPresenterScope scope(presenter);
        auto products = Array::create({layoutTwoProduct(0)});
        const QByteArray data = pageArchive(dict({{"RW", dict({{"savingVersion", layout}})}}), products);
        setUps = 0;
        QString error;
        // Uses the unarchiver directly because open returns none both for a refused page and for a
        // broken archive. Here the decode succeeds and gives a null root, which is what sets a
        // refusal apart from damage.
        const auto root = KeyedUnarchiver::unarchivedValue(data, &error);
        ASSERT_TRUE(root.has_value()) << error.toStdString(); // the archive itself is sound
        EXPECT_TRUE(root->isNull());
        ASSERT_EQ(presenter->shownAlerts().size(), 1);
        const Bundle &bundle = ZNTVantory::bundle();
        EXPECT_EQ(presenter->shownAlerts().first().title,
                  bundle.localizedString("OpenNewerSavingErrorTitle"));
        EXPECT_EQ(presenter->shownAlerts().first().message,
                  bundle.localizedString("OpenNewerSavingErrorMessage"));
        EXPECT_EQ(setUps, 0);
    }
    // A current page goes through set-up.
    open(pageArchive(dict({{"RW", dict({{"savingVersion", 4}})}}), Array::create()));
    // The count was set back to 0 in the last pass of the loop, so this 1 belongs to the page of
    // layout 4 alone.
    EXPECT_EQ(setUps, 1);
    // Must stay the last step, as the installed factory refers to setUps on this stack frame.
    ZNTVantory::setNotificationManagerFactory({});
}

TEST_F(PageArchiveTest, ADamagedPageArchiveFailsCleanly)
{
    struct Case {
        const char *name;
        QByteArray data;
    };
    // The cases go from wrong types of the two main fields, through arrays with the wrong kind of
    // element, to a class name nobody registered and a real archive with its last 20 bytes cut
    // off.
    const Case cases[] = {
        {"tree is no dictionary", rawArchive("ZNTVantory", {{"panels", "x"}})},
        {"catalogue is no array", rawArchive("ZNTVantory", {{"products", Dictionary::create()}})},
        {"catalogue holds other objects",
         rawArchive("ZNTVantory", {{"products", Array::create({ZNTVantory::init()})}})},
        {"catalogue holds records",
         rawArchive("ZNTVantory", {{"products", Array::create({Dictionary::create()})}})},
        {"unknown class", rawArchive("ZNTVantoryPro9", {})},
        {"truncated", KeyedArchiver::archivedData(Value(fullPage())).chopped(20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(open(c.data, &error));
        // A refused layout also opens as none, so the error text is checked as well to show that
        // the decode failed and said why.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST_F(PageArchiveTest, FlippedBytesInAPageArchiveNeverCrashTheDecoders)
{
    // A flipped byte may turn the layout number into one that is refused, and the alert then goes
    // to this presenter and not to the screen.
    AlertPresenterScope scope(std::make_shared<ScriptedAlertPresenter>());
    auto page = ZNTVantory::init();
    page->products()->append(ModelFixtures::fullProduct());
    page->panels()->setValue(layoutOneTreeForFuzzing(), "JSON");
    page->panels()->setValue(dict({{"savingVersion", 1}, {"highestID", 7}}), "RW");
    // Archived raw because saving a page made by init would stamp layout 4, and the decoder would
    // then skip the conversion code this test wants to reach.
    const QByteArray good =
        rawArchive("ZNTVantory", {{"panels", page->panels()}, {"products", page->products()}});
    // The fixed seed makes the rounds repeatable, so a crash can be found again.
    QRandomGenerator random(4711);
    for (int round = 0; round < 1500; ++round) {
        QByteArray data = good;
        // The upper bound is exclusive, so each round writes one to three random bytes. A write
        // may hit the value already there or the same place twice, which leaves some rounds with
        // fewer real changes.
        for (int flips = random.bounded(1, 4); flips > 0; --flips)
            data[random.bounded(int(data.size()))] = char(random.bounded(256));
        QString error;
        // Either outcome is accepted. Where the damaged archive still opens, the editor half runs
        // too, since odd values that got past the decoder meet the migration next.
        if (const auto reopened = open(data, &error)) {
            simulateEditorLoad(*reopened);
            reopened->unloadPluginOnDocumentClose();
        }
    }
    page->unloadPluginOnDocumentClose();
}

TEST_F(PageArchiveTest, FromLayoutThreeOptionSetsKeepTheirOptionsUnderTheNewKey)
{
    const auto option = ZNTVantoryProduct::defaultOption();
    auto product = ModelFixtures::fullProduct();
    // With 0 a wrongly applied layout 1 conversion would show, because that one sets the export
    // state to 1.
    product->setExportState(0);
    // Taken before the page is opened and wrapped in an array, so that it has the same form as the
    // archived catalogue it is compared with.
    const QByteArray productBefore = KeyedArchiver::archivedData(Array::create({product}));
    const auto panels = dict(
        {{"JSON", dict({{"cart", dict({{"optionSets",
                                        Array::create({dict({{"name", "Gift"},
                                                             {"exportEnabled", false},
                                                             {"options", Array::create({option})}})})}})}})},
         {"RW", dict({{"savingVersion", 3}})}});
    const auto page = open(pageArchive(panels, Array::create({product})));
    ASSERT_TRUE(page);
    const DictionaryPtr set =
        page->panels()->valueForKeyPath("JSON.cart.optionSets").toArray()->first().toDictionary();
    // Just the key of the list changes, from options to optionSetOptions. The false of
    // exportEnabled stays, whereas an option set coming from layout 1 ends up with true.
    EXPECT_EQ(Value(set), Value(dict({{"name", "Gift"},
                                      {"exportEnabled", false},
                                      {"optionSetOptions", Array::create({option})}})));
    EXPECT_EQ(productsData(*page), productBefore); // export states and deliveries untouched
}

TEST_F(PageArchiveTest, FromLayoutTwoVersionsGetADeliveryRecord)
{
    const auto page = open(pageArchive(dict({{"RW", dict({{"savingVersion", 2}})}}),
                                       Array::create({layoutTwoProduct(0), layoutTwoProduct(-1)})));
    ASSERT_TRUE(page);
    for (const Value &p : *page->products()) {
        const auto product = p.toObject<ZNTVantoryProduct>();
        // The states 0 and -1 given above must not become 1; forcing them to 1 belongs to the
        // older layouts.
        EXPECT_NE(product->exportState(), 1);
        for (const Value &v : *product->versions()) {
            const DictionaryPtr version = v.toDictionary();
            EXPECT_FALSE(version->contains("shipping"));
            // The old flag moves into the record: shipping 1 becomes a delivery with shipping 1
            // and digital 0.
            EXPECT_EQ(version->value("delivery"), Value(dict({{"shipping", 1}, {"digital", 0}})));
        }
    }
    // The new delivery is mutable in place.
    page->products()
        ->first()
        .toObject<ZNTVantoryProduct>()
        ->versions()
        ->first()
        .toDictionary()
        ->dictionary("delivery")
        ->setValue(1, "digital");
}

// A layout-1 tree: sectioned config, flat payment keys, cart lists in the settings group,
// option sets with "setOptions", comma-separated date names.
DictionaryPtr layoutOneTree(const DictionaryPtr &option)
{
    // There is no cart or payment group under JSON yet; the editor load creates them before the
    // migration fills them. The space before Feb is deliberate, and format is plain text that must
    // not be split like the two name lists.
    return dict({
        {"JSON",
         dict({{"settings",
                dict({{"general", dict({{"currency", "EUR"}})},
                      {"payment", dict({{"paypal", true},
                                        {"paypalName", "PayPal"},
                                        {"paypalCommission", 3},
                                        {"paypalCommissionMode", "percent"},
                                        {"paypalCountries", Array::fromStrings({"DE"})},
                                        {"order", false},
                                        {"orderName", "Invoice"}})},
                      {"costs", Array::create({dict({{"name", "Fee"}})})},
                      {"shipping", Array::create({dict({{"name", "Post"}})})},
                      {"optionSets", Array::create({dict({{"name", "Gift"},
                                                          {"exportEnabled", false},
                                                          {"setOptions", Array::create({option})}})})}})},
               {"localization",
                dict({{"dateTime",
                       dict({{"months", "Jan, Feb,Mar"}, {"weekdays", "Mo,Tu"}, {"format", "d.m.Y"}})}})}})},
        {"PHP", dict({{"config",
                       dict({{"mail", dict({{"VT_EMAIL_FROM_ADDRESS", "shop@example.com"}})},
                             {"paypal", dict({{"VT_PAYPAL_USE_SANDBOX", 1}, {"VT_PAYPAL_ID", "me"}})}})}})},
        {"RW", dict({{"savingVersion", 1}, {"highestID", 50}, {"headerEditorType", "HTML"}})},
    });
}

// The tree that layoutOneTree must become. The flag paypal turns into enable, and prefixed keys
// lose their prefix, so paypalCommission 3 ends as commission 3 in the paypal record.
// VT_PAYPAL_USE_SANDBOX leaves the PHP config and becomes sandbox there, while the other constants
// move up out of their sections.
DictionaryPtr layoutFourTree(const DictionaryPtr &option)
{
    // Names are split at the comma without trimming, so "Jan, Feb,Mar" gives " Feb" with its
    // space. The highest id is still 50 because it is rewritten on saving, not by the migration.
    return dict({
        {"JSON",
         dict({{"settings", dict({{"general", dict({{"currency", "EUR"}})}})},
               {"payment", dict({{"paypal", dict({{"enable", true},
                                                  {"name", "PayPal"},
                                                  {"commission", 3},
                                                  {"commissionMode", "percent"},
                                                  {"countries", Array::fromStrings({"DE"})},
                                                  {"sandbox", 1}})},
                                 {"order", dict({{"enable", false}, {"name", "Invoice"}})}})},
               {"cart", dict({{"costs", Array::create({dict({{"name", "Fee"}})})},
                              {"shipping", Array::create({dict({{"name", "Post"}})})},
                              {"optionSets",
                               Array::create({dict({{"name", "Gift"},
                                                    {"exportEnabled", true},
                                                    {"optionSetOptions", Array::create({option})}})})}})},
               {"localization",
                dict({{"dateTime", dict({{"months", Array::fromStrings({"Jan", " Feb", "Mar"})},
                                         {"weekdays", Array::fromStrings({"Mo", "Tu"})},
                                         {"format", "d.m.Y"}})}})}})},
        {"PHP",
         dict({{"config", dict({{"VT_EMAIL_FROM_ADDRESS", "shop@example.com"}, {"VT_PAYPAL_ID", "me"}})}})},
        {"RW", dict({{"savingVersion", 4}, {"highestID", 50}, {"headerEditorType", "HTML"}})},
    });
}

TEST_F(PageArchiveTest, FromLayoutOneBothHalvesGiveTheCurrentTree)
{
    // Source and expected tree must share one option, since each call of defaultOption draws a new
    // id.
    const auto option = ZNTVantoryProduct::defaultOption();
    const auto page =
        open(pageArchive(layoutOneTree(option), Array::create({layoutTwoProduct(0), layoutTwoProduct(-1)})));
    ASSERT_TRUE(page);

    // Decoding: hand-over keys, every product exported, deliveries made.
    const DictionaryPtr rw = page->panels()->dictionary("RW");
    // Decoding leaves the config sections where they are and notes their names, so the editor half
    // knows which entries to dissolve.
    EXPECT_EQ(rw->value("oldConfigKeys"), Value(Array::fromStrings({"mail", "paypal"})));
    EXPECT_EQ(rw->value("oldDateTime"), page->panels()->valueForKeyPath("JSON.localization.dateTime"));
    EXPECT_FALSE(
        rw->value("oldDateTime").isSame(page->panels()->valueForKeyPath("JSON.localization.dateTime")));
    // The second product came in with -1, so this shows that layout 1 sets the state to 1 whatever
    // it was, unlike layout 2.
    for (const Value &p : *page->products()) {
        EXPECT_EQ(p.toObject<ZNTVantoryProduct>()->exportState(), 1);
        EXPECT_TRUE(
            p.toObject<ZNTVantoryProduct>()->versions()->first().toDictionary()->contains("delivery"));
    }
    EXPECT_TRUE(ZNTVantoryMigration::isEditorMigrationPending(*page));

    simulateEditorLoad(*page);
    const DictionaryPtr expected = layoutFourTree(option);
    // Comparing the whole tree also proves that the hand-over keys and the emptied old groups are
    // gone.
    EXPECT_EQ(Value(page->panels()), Value(expected));
    EXPECT_FALSE(ZNTVantoryMigration::isEditorMigrationPending(*page));
    EXPECT_FALSE(ZNTVantoryMigration::migrateOnEditorLoad(*page)); // at most once
}

TEST_F(PageArchiveTest, ALayoutOnePageSavedBeforeItsEditorLoadedEndsAsIfTheEditorHadLoadedFirst)
{
    const auto option = ZNTVantoryProduct::defaultOption();
    // Both paths start from the same bytes, so they share the ids and a difference at the end can
    // come only from the extra saves.
    const QByteArray original =
        pageArchive(layoutOneTree(option), Array::create({layoutTwoProduct(0), layoutTwoProduct(-1)}));

    const auto direct = open(original);
    ASSERT_TRUE(direct);
    simulateEditorLoad(*direct);

    const auto first = open(original);
    ASSERT_TRUE(first);
    const auto second = saveAndReopen(first); // saved without the editor ever loading
    ASSERT_TRUE(second);
    // While the migration is pending, saving keeps the old layout number. If it stamped 4 here,
    // the next open would take the unconverted tree for a current one.
    EXPECT_EQ(second->panels()->valueForKeyPath("RW.savingVersion"), Value(1));
    // The second round opens a tree that already carries hand-over keys from the first decode;
    // going through the decoder again must not spoil them.
    const auto third = saveAndReopen(second);
    ASSERT_TRUE(third);
    simulateEditorLoad(*third);

    // The counter went up with the decodes; the highest id is the only difference allowed.
    for (const auto &page : {direct, third})
        page->panels()->dictionary("RW")->removeValue("highestID");
    EXPECT_EQ(Value(third->panels()), Value(direct->panels()));
    // The products were converted on each of the three decodes, and repeating that has to give the
    // same bytes as doing it once.
    EXPECT_EQ(productsData(*third), productsData(*direct));
    EXPECT_EQ(third->panels()->valueForKeyPath("RW.savingVersion"), Value(4));

    // Once migrated, saving stamps the current layout.
    KeyedArchiver::archivedData(Value(third));
    EXPECT_EQ(third->panels()->valueForKeyPath("RW.savingVersion"), Value(4));
}

TEST_F(PageArchiveTest, APageThatNeverHadItsEditorReopensAsLayoutZero)
{
    auto product = layoutTwoProduct(0);
    const auto page = open(pageArchive(Dictionary::create(), Array::create({product})));
    ASSERT_TRUE(page);
    // A tree without an RW branch has no layout number, which counts as 0.
    EXPECT_EQ(ZNTVantoryMigration::savingVersion(page->panels()), 0u);
    EXPECT_TRUE(page->panels()->isEmpty());
    // Layout 0 takes the same product conversion as layout 1: the 0 given above becomes 1, even
    // though the empty tree stays empty.
    EXPECT_EQ(page->products()->first().toObject<ZNTVantoryProduct>()->exportState(), 1);

    // The editor makes its branches; the migration then leaves them as they are, apart
    // from the two payment methods and the stamp of the current layout.
    const DictionaryPtr panels = page->panels();
    // Done by hand and not with simulateEditorLoad, so the tree just before the migration can be
    // copied and compared.
    for (const char *branch : {"JSON", "PHP", "RW"})
        panels->setValue(Dictionary::create(), branch);
    for (const char *group : {"localization", "settings", "payment", "cart"})
        panels->dictionary("JSON")->setValue(Dictionary::create(), group);
    // The migration works on the live tree, so without a deep copy the expected tree would change
    // along with it.
    const DictionaryPtr expected = panels->deepCopy();
    expected->valueForKeyPath("JSON.payment").toDictionary()->setValue(Dictionary::create(), "paypal");
    expected->valueForKeyPath("JSON.payment").toDictionary()->setValue(Dictionary::create(), "order");
    expected->dictionary("RW")->setValue(4, "savingVersion");

    // The result is true although there was nothing to move: what counts is that the page came
    // from an older archive.
    EXPECT_TRUE(ZNTVantoryMigration::migrateOnEditorLoad(*page));
    EXPECT_EQ(Value(panels), Value(expected));
}

TEST_F(PageArchiveTest, ANewPageNeverRunsTheEditorMigration)
{
    auto page = ZNTVantory::init();
    // Plants the marks of an unfinished layout 1 page, to show that the tree alone does not make a
    // migration pending.
    page->panels()->setValue(dict({{"savingVersion", 1}, {"oldConfigKeys", Array::fromStrings({"x"})}}),
                             "RW");
    EXPECT_FALSE(ZNTVantoryMigration::isEditorMigrationPending(*page));
    simulateEditorLoad(*page);
    // A migration would have removed this key, so its presence proves that none ran.
    EXPECT_TRUE(page->panels()->dictionary("RW")->contains("oldConfigKeys"));
}

TEST_F(PageArchiveTest, EditorMigrationKeepsWhatItCannotMove)
{
    // A flat value named among the old sections, and cart lists already present without a
    // source, stay where they are.
    auto panels =
        dict({{"JSON", dict({{"cart", dict({{"costs", Array::create({dict({{"name", "kept"}})})}})}})},
              {"PHP", dict({{"config", dict({{"VT_FLAT", "1"}, {"section", dict({{"VT_A", "a"}})}})}})},
              {"RW", dict({{"oldConfigKeys", Array::fromStrings({"VT_FLAT", "section"})}})}});
    // Runs the conversion on a bare tree, without a page or a decode, so the hand-over keys are
    // exactly those written above.
    ZNTVantoryMigration::migrateLayoutOneInEditor(panels);
    // The section is dissolved and VT_A moves up one level, while VT_FLAT has no dictionary to
    // unpack and keeps its place.
    EXPECT_EQ(panels->valueForKeyPath("PHP.config"), Value(dict({{"VT_FLAT", "1"}, {"VT_A", "a"}})));
    // With no costs in the settings group there is no source, and the existing list must not be
    // replaced by an empty one.
    EXPECT_EQ(panels->valueForKeyPath("JSON.cart.costs").toArray()->count(), 1);
    EXPECT_FALSE(panels->dictionary("RW")->contains("oldConfigKeys"));
    EXPECT_EQ(panels->valueForKeyPath("RW.savingVersion"), Value(4));
}

} // namespace
