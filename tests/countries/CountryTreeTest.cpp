/*
 * Checks a handler that builds a tree of regions, countries and states from a JSON list, takes
 * saved settings or a list of codes into it, and writes it out again. There are two written forms:
 * the full one holds every country with its state, the selected one only what is on. The tests
 * compare trees and forms as compact text from tree() and saved(). Where stored settings matter, a
 * test attaches the page's plugin with setParentPlugin before it merges or stores, because the
 * forms are kept in that plugin's panels.
 */
#include "CountryFixture.h"
#include "TestSupport.h"

#include "Platform/Log.h"

#include <gtest/gtest.h>

using namespace CountryFixture;

namespace {

// In this notation 1 is on, 0 is off and -1 is mixed. Square brackets hold the countries of a
// region and round ones the states of a country. Rates follow an @ as first/second/third and are
// left out while all three are zero, so a fresh tree shows none.
const QString kFreshTree = QStringLiteral("Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] "
                                          "North America:1[US:1(US-CA:1 US-TX:1 US-OR:1) CA:1]");
// The saved order differs from the tree's and does not go by code, which would put AT first.
// States keep their order from the list.
const QString kFreshFull =
    QStringLiteral("CA=1 DE=1 CH=1(CH-ZH=1 CH-BE=1) US=1(US-CA=1 US-TX=1 US-OR=1) AT=1");
// An entry of the selected form has no state to show, since being listed already means on.
const QString kFreshSelected = QStringLiteral("CA DE CH(CH-ZH CH-BE) US(US-CA US-TX US-OR) AT");

} // namespace

TEST(CountryTree, BuildsEveryRegionCountryAndStateOnWithZeroRates)
{
    ListFile list;
    ZNTVantoryCountryHandler handler(list.path);
    EXPECT_EQ(handler.countryRoot()->name(), "%ROOT%");
    EXPECT_EQ(tree(handler), kFreshTree);
    EXPECT_EQ(handler.countryRoot()->childAt(0)->code(), "") << "regions have no code";
    EXPECT_EQ(handler.nodeWithCode(QStringLiteral("US-TX"))->name(), "Texas");
    // "Europe" is the name of a region, so finding nothing for it shows that the lookup does not
    // go by name. The empty code must find nothing although regions carry exactly that code.
    for (const char *code : {"XX", "", "Europe"})
        EXPECT_EQ(handler.nodeWithCode(QString::fromUtf8(code)), nullptr) << code;
}

TEST(CountryTree, CodeIndexSkipsNodesWithoutCodeAndKeepsTheLaterOfTwoEqualCodes)
{
    // DUP belongs to country A and to state S of the later country B, so the index ends up with S.
    ListFile list(R"([{"name": "R", "countries": [
        {"name": "A", "code": "DUP"}, {"name": "NoCode"},
        {"name": "B", "code": "B", "states": [{"name": "S", "code": "DUP"}, {"name": "T"}]}]}])");
    ZNTVantoryCountryHandler handler(list.path);
    ASSERT_NE(handler.nodeWithCode(QStringLiteral("DUP")), nullptr);
    EXPECT_EQ(handler.nodeWithCode(QStringLiteral("DUP"))->name(), "S");
    EXPECT_EQ(handler.nodeWithCode(QString()), nullptr);
    // The list is gathered from the tree and not from the index, so country A still gives DUP
    // here. B is on with both its states and stands for them with its own code.
    EXPECT_EQ(handler.selectedCodes(), QStringList({"DUP", "B"})) << "a node without code gives no code";
}

TEST(CountryTreeDeathTest, AMissingOrUnreadableListIsAPackagingError)
{
    // The threadsafe style runs the test program anew for each death check instead of going on in
    // a forked copy, which matters once other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    EXPECT_DEATH(ZNTVantoryCountryHandler(dir.filePath(QStringLiteral("countries.json"))),
                 "countries.json not found");
    // The folder itself exists, so it gets past the check for a missing file and fails at reading,
    // with another message.
    EXPECT_DEATH(ZNTVantoryCountryHandler(dir.path()), "Empty countries.json found")
        << "a folder cannot be read";
}

TEST(CountryTree, ListsThatAreNotJSONArraysLeaveOnlyTheRootAndAreLogged)
{
    // The three texts are an array that is cut off, valid JSON that is an object, and an empty
    // file.
    for (const char *text : {"[{\"name\": \"Europe\",", "{\"name\": \"Europe\"}", ""}) {
        SCOPED_TRACE(text);
        ListFile list(text);
        PluginOnPage page;
        // Only the constructor runs during the capture, so the one line expected comes from
        // reading the list.
        Log::startCapture();
        ZNTVantoryCountryHandler handler(list.path);
        const QStringList lines = Log::capturedLines();
        Log::stopCapture();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith("Vantory: Error parsing country info ("))
            << qPrintable(lines.first());
        EXPECT_EQ(handler.rowCount(), 0);

        handler.setParentPlugin(page.plugin);
        // A null array means that nothing was saved yet, and the merge then stores the tree as it
        // is, here without a single country.
        handler.mergeWithSavingArray(nullptr);
        EXPECT_EQ(saved(page.fullForm()), "") << "an empty list is stored, nothing fails";
    }
}

TEST(CountryTree, FreshTreeSavesEveryCountrySortedByCharacterValue)
{
    ListFile list;
    ZNTVantoryCountryHandler handler(list.path);
    EXPECT_EQ(saved(handler.savingArray(false)), kFreshFull);
    EXPECT_EQ(saved(handler.savingArray(true)), kFreshSelected);

    // Index 1 is Germany because the saved order begins CA, DE; in the same order index 2 below is
    // CH.
    const DictionaryPtr germany = handler.savingArray(false)->at(1).toDictionary();
    EXPECT_EQ(germany->string("name"), "Germany");
    EXPECT_EQ(germany->keys(), QStringList({"code", "enabled", "name", "taxes", "taxes2", "taxes3"}))
        << "a country without states never carries \"states\"";
    const DictionaryPtr zurich =
        handler.savingArray(true)->at(2).toDictionary()->array("states")->at(0).toDictionary();
    // Unlike the full form, the selected form has no "enabled" key.
    EXPECT_EQ(zurich->keys(), QStringList({"code", "name", "taxes", "taxes2", "taxes3"}));
}

TEST(CountryTree, FirstOpeningStoresTheTreeAsBuiltInBothForms)
{
    ListFile list;
    {
        PluginOnPage page;
        // The selected form is stored only where the cart section exists; the second block leaves
        // it out.
        page.addCartSection();
        ZNTVantoryCountryHandler handler(list.path);
        handler.setParentPlugin(page.plugin);
        // Nothing is saved on this page, so this takes the same path as the null array in the
        // second block.
        handler.mergeWithSavedCountries();
        EXPECT_EQ(saved(page.fullForm()), kFreshFull);
        EXPECT_EQ(saved(page.selectedForm()), kFreshSelected);
        EXPECT_FALSE(page.page->isChanged()) << "the first store is no edit";
    }
    {
        PluginOnPage page;
        ZNTVantoryCountryHandler handler(list.path);
        handler.setParentPlugin(page.plugin);
        handler.mergeWithSavingArray(nullptr);
        EXPECT_EQ(saved(page.fullForm()), kFreshFull);
        EXPECT_TRUE(page.plugin->panels()->valueForKeyPath("JSON.settings").isNull())
            << "without the cart section the selected form waits for the next store";
    }
}

// The editor branch the store makes holds the countries and nothing the editor-type
// observation would make up from types that are not there.
TEST(CountryTree, StoringIntoATreeWithoutTheEditorBranchMakesItWithTheCountriesOnly)
{
    ListFile list;
    PluginOnPage page;
    // Without this branch the store has no place for the full form and must make one.
    page.plugin->panels()->removeValue(QStringLiteral("RW"));
    ZNTVantoryCountryHandler handler(list.path);
    handler.setParentPlugin(page.plugin);
    handler.storeChanges();
    const DictionaryPtr rw = page.plugin->panels()->dictionary(QStringLiteral("RW"));
    ASSERT_TRUE(rw);
    EXPECT_EQ(rw->keys(), QStringList{QStringLiteral("allowedCountries")});
    EXPECT_EQ(saved(page.fullForm()), kFreshFull);
}

TEST(CountryTree, MergeTakesStatesAndRatesFromTheFullForm)
{
    struct Case {
        const char *what;
        QByteArray saved;
        QString tree;
    };
    // A listed country takes its rates from its entry, and a country that is not listed goes off
    // with all its states. A state missing from a listed country stays on, as US-OR does in the
    // first case. The state of a country with states follows from them: CH is saved as 1 but
    // becomes -1, because CH-BE is off and CH-ZH on. A missing first rate becomes none, while a
    // missing second or third becomes 0, so DE with 19 and 7 reads 19/7/0.
    const Case cases[] = {
        {"mixed country, unnamed state and country, unknown code",
         R"([{"enabled": -1, "name": "United States", "code": "US", "taxes": 5, "taxes2": 1, "taxes3": 0,
              "states": [{"enabled": 1, "code": "US-CA", "taxes": 7.25, "taxes2": 0, "taxes3": 0},
                         {"enabled": 0, "code": "US-TX", "taxes": 6.25, "taxes2": 0, "taxes3": 0}]},
             {"enabled": 1, "code": "DE", "taxes": 19, "taxes2": 7},
             {"enabled": 1, "code": "XX", "taxes": 3}])",
         "Europe:-1[DE:1@19/7/0 AT:0 CH:0(CH-ZH:0 CH-BE:0)] "
         "North America:-1[US:-1@5/1/0(US-CA:1@7.25/0/0 US-TX:0@6.25/0/0 US-OR:1) CA:0]"},
        {"an entry without rates keeps no first rate", R"([{"enabled": 1, "code": "CA"}])",
         "Europe:0[DE:0 AT:0 CH:0(CH-ZH:0 CH-BE:0)] "
         "North America:-1[US:0(US-CA:0 US-TX:0 US-OR:0) CA:1@none/0/0]"},
        {"entries and states that are no records or match nothing",
         R"([5, "CH", {"enabled": 1, "code": "CH", "states": [{"enabled": 0, "code": "NOPE"},
                                                              {"enabled": 0, "code": "CH-BE"}, 7]}])",
         "Europe:-1[DE:0 AT:0 CH:-1@none/0/0(CH-ZH:1 CH-BE:0@none/0/0)] "
         "North America:0[US:0(US-CA:0 US-TX:0 US-OR:0) CA:0]"},
        {"an empty list turns everything off", "[]",
         "Europe:0[DE:0 AT:0 CH:0(CH-ZH:0 CH-BE:0)] North America:0[US:0(US-CA:0 US-TX:0 US-OR:0) CA:0]"},
    };
    ListFile list;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PluginOnPage page;
        page.addCartSection();
        // The array is kept so that the check after the merge can tell whether the stored form was
        // touched.
        const ArrayPtr savedArray = savedFromJSON(c.saved);
        page.plugin->panels()->dictionary("RW")->setValue(savedArray, "allowedCountries");

        ZNTVantoryCountryHandler handler(list.path);
        handler.setParentPlugin(page.plugin);
        handler.mergeWithSavedCountries();
        EXPECT_EQ(tree(handler), c.tree);
        EXPECT_TRUE(Value(page.fullForm()).isSame(savedArray)) << "the merge stores nothing";
        // The cart section is there, so the selected form is missing only because nothing has been
        // stored yet.
        EXPECT_EQ(page.selectedForm(), nullptr);
        handler.storeChanges();
        for (const char *unknown : {"XX", "NOPE"})
            EXPECT_FALSE(saved(page.fullForm()).contains(unknown))
                << "unknown codes are gone at the next store";
        EXPECT_EQ(saved(page.selectedForm()), saved(handler.savingArray(true)));

        // What the merge produced comes back unchanged from its own full form.
        ZNTVantoryCountryHandler reopened(list.path);
        // This handler has no plugin and gets the full form directly.
        reopened.mergeWithSavingArray(handler.savingArray(false));
        EXPECT_EQ(tree(reopened), c.tree);
        EXPECT_EQ(saved(reopened.savingArray(true)), saved(handler.savingArray(true)));
    }
}

TEST(CountryTree, SavedFormsFollowTheStatesOfCountriesAndStates)
{
    ListFile list;
    ZNTVantoryCountryHandler handler(list.path);
    // US-CA and US-OR have no rates at all, which must show up as none in the full form and not as
    // 0.
    handler.mergeWithSavingArray(savedFromJSON(R"([
        {"enabled": -1, "code": "US", "taxes": 5, "taxes2": 0, "taxes3": 0,
         "states": [{"enabled": 0, "code": "US-CA"}, {"enabled": 1, "code": "US-TX", "taxes": 6.25},
                    {"enabled": 0, "code": "US-OR"}]},
        {"enabled": 1, "code": "CA", "taxes": 5, "taxes2": 9.975, "taxes3": 0}])"));

    EXPECT_EQ(saved(handler.savingArray(false)),
              "CA=1@5/9.975/0 DE=0 CH=0(CH-ZH=0 CH-BE=0) "
              "US=-1@5/0/0(US-CA=0@none/0/0 US-TX=1@6.25/0/0 US-OR=0@none/0/0) AT=0");
    EXPECT_EQ(saved(handler.savingArray(true)), "CA@5/9.975/0 US@5/0/0(US-TX@6.25/0/0)")
        << "off countries are left out, a mixed one lists only its states that are on";
}

TEST(CountryTree, CodeListsRoundTripThroughTheTree)
{
    struct Case {
        QStringList codes;
        QStringList selected;
    };
    // Codes come back in tree order, whatever the order given. Naming all states of US gives US,
    // and naming US turns on all its states, so US-CA beside it adds nothing. CH-BE alone leaves
    // CH mixed, so the state's own code is given. Unknown and empty codes are dropped.
    const Case cases[] = {
        {{}, {}},
        {{"US-OR", "US-CA", "US-TX"}, {"US"}},
        {{"CA", "US-TX", "XX", "CH-BE", ""}, {"CH-BE", "US-TX", "CA"}},
        {{"US", "US-CA"}, {"US"}},
        {{"AT", "DE", "CH-ZH", "CH-BE"}, {"DE", "AT", "CH"}},
    };
    ListFile list;
    ZNTVantoryCountryHandler handler(list.path);
    EXPECT_EQ(handler.selectedCodes(), QStringList({"DE", "AT", "CH", "US", "CA"}));
    // One handler for all cases, as a picker keeps its tree between openings.
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.codes.join(u',')));
        // Each call must also turn off what the case before left on: the third case names only
        // US-TX after the second had all of US on.
        handler.setSelectedCodes(c.codes);
        EXPECT_EQ(handler.selectedCodes(), c.selected);
        const QString before = tree(handler);
        handler.setSelectedCodes(handler.selectedCodes());
        EXPECT_EQ(tree(handler), before) << "a tree's own code list leaves it as it was";
    }
}
