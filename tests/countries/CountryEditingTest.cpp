/*
 * Drives the country tree through its item model, as a view would, and compares whole states as
 * compact texts. Edits go in through setData, change the node and those above or below it, and
 * reach the plug-in's settings in two forms: a full list with an enabled mark for each country,
 * and a selected list that leaves out what is off. In the tree texts 1 is on, 0 off and -1 mixed,
 * and rates follow an "@". Most tests use the small list from the fixture; the last one loads the
 * bundle's own list.
 */
#include "CountryFixture.h"
#include "TestSupport.h"

#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"

#include <QAbstractItemModelTester>
#include <QSet>

#include <gtest/gtest.h>

using namespace CountryFixture;

namespace {

// The country panel: a handler on a plug-in whose settings group has its cart section,
// watched by the model tester, with alerts answered from a script.
struct Panel {
    // Members are built in this order and destroyed in reverse. The list file must exist before
    // the handler reads its path, the alerts before the scope that installs them, and the handler
    // before the tester that watches it.
    ListFile list;
    PluginOnPage page;
    std::shared_ptr<ScriptedAlertPresenter> alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope{alerts};
    ZNTVantoryCountryHandler handler{list.path};
    // In Fatal mode a broken model rule, such as a wrong parent or a missing signal, ends the test
    // program at once.
    QAbstractItemModelTester tester{&handler, QAbstractItemModelTester::FailureReportingMode::Fatal};

    Panel()
    {
        // The selected form is stored below the cart section.
        page.addCartSection();
        handler.setParentPlugin(page.plugin);
        handler.mergeWithSavedCountries();
    }
    // Codes are tried first, then region names, because regions have an empty code. An unknown
    // name gives null.
    ZNTVantoryCountryHandlerNode *node(const QString &codeOrRegion)
    {
        if (ZNTVantoryCountryHandlerNode *found = handler.nodeWithCode(codeOrRegion))
            return found;
        for (size_t r = 0; r < handler.countryRoot()->childCount(); ++r) {
            if (handler.countryRoot()->childAt(r)->name() == codeOrRegion)
                return handler.countryRoot()->childAt(r);
        }
        return nullptr;
    }
    QModelIndex index(const QString &codeOrRegion, const QString &column)
    {
        return handler.indexForNode(node(codeOrRegion), handler.columnOf(column));
    }
    bool click(const QString &codeOrRegion, Qt::CheckState state)
    {
        return handler.setData(index(codeOrRegion, ZNTVantoryCountryHandler::NameColumn), int(state),
                               Qt::CheckStateRole);
    }
    bool editRate(const QString &codeOrRegion, const QString &column, const QVariant &value)
    {
        return handler.setData(index(codeOrRegion, column), value, Qt::EditRole);
    }
};

QString localized(const char *key)
{
    // Expected texts come from the plug-in's own bundle, so the checks don't depend on the
    // language.
    return Bundle::pluginBundle().localizedString(QString::fromUtf8(key));
}

} // namespace

TEST(CountryPanel, CheckBoxClicksDeriveRegionsAndCountriesAndStoreBothForms)
{
    struct Click {
        const char *node;
        Qt::CheckState state;
    };
    struct Case {
        const char *what;
        std::vector<Click> clicks;
        QString tree;
        // Countries are saved by name in character order, not tree order: Canada, Germany,
        // Switzerland, United States, then the lower-case austria.
        QString selected;
        // Only the part for US is compared. Here entries that are off stay, with an enabled value
        // of 0.
        QString fullUS;
    };
    const Case cases[] = {
        {"one state off makes its country and region mixed",
         {{"US-TX", Qt::Unchecked}},
         "Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] North America:-1[US:-1(US-CA:1 US-TX:0 US-OR:1) CA:1]",
         "CA DE CH(CH-ZH CH-BE) US(US-CA US-OR) AT",
         "US=-1(US-CA=1 US-TX=0 US-OR=1)"},
        {"every state off turns the country off",
         {{"US-TX", Qt::Unchecked}, {"US-CA", Qt::Unchecked}, {"US-OR", Qt::Unchecked}},
         "Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] North America:-1[US:0(US-CA:0 US-TX:0 US-OR:0) CA:1]",
         "CA DE CH(CH-ZH CH-BE) AT",
         "US=0(US-CA=0 US-TX=0 US-OR=0)"},
        {"a region off turns off all below",
         {{"North America", Qt::Unchecked}},
         "Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] North America:0[US:0(US-CA:0 US-TX:0 US-OR:0) CA:0]",
         "DE CH(CH-ZH CH-BE) AT",
         "US=0(US-CA=0 US-TX=0 US-OR=0)"},
        {"mixed from a click counts as on for the whole country",
         {{"North America", Qt::Unchecked}, {"US", Qt::PartiallyChecked}},
         "Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] North America:-1[US:1(US-CA:1 US-TX:1 US-OR:1) CA:0]",
         "DE CH(CH-ZH CH-BE) US(US-CA US-TX US-OR) AT",
         "US=1(US-CA=1 US-TX=1 US-OR=1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel for each case, so no click carries over.
        Panel panel;
        // Clicks build on each other. In the last case the region click sets US, its states and CA
        // to 0; the mixed click on US then sets US and its three states to 1, and CA at 0 leaves
        // the region at -1.
        for (const Click &click : c.clicks)
            ASSERT_TRUE(panel.click(QString::fromUtf8(click.node), click.state));
        EXPECT_EQ(tree(panel.handler), c.tree);
        EXPECT_EQ(saved(panel.page.selectedForm()), c.selected);
        EXPECT_TRUE(saved(panel.page.fullForm()).contains(c.fullUS))
            << qPrintable(saved(panel.page.fullForm()));
        // The fixture clears this mark after its own setup, so it can only come from the clicks.
        EXPECT_TRUE(panel.page.page->isChanged());
        const QModelIndex us = panel.index(QStringLiteral("US"), ZNTVantoryCountryHandler::NameColumn);
        EXPECT_EQ(us.data(Qt::CheckStateRole).toInt(),
                  int(ZNTVantoryOutlineHandler::checkStateForNodeState(panel.node("US")->state())));
    }
}

TEST(CountryPanel, RegionRateGoesToEveryCountryAndStateOnOkAndIsNeverSaved)
{
    Panel panel;
    // No answer is queued, and the rates below show that the presenter then answers OK.
    ASSERT_TRUE(panel.editRate("North America", "taxRate", 8.5));

    // One question for the whole region, not one for each country below it.
    ASSERT_EQ(panel.alerts->shownAlerts().size(), 1);
    const Alert &alert = panel.alerts->shownAlerts().first();
    EXPECT_EQ(alert.title, localized("ApplyTaxRateTitle"));
    EXPECT_EQ(alert.message, localized("ApplyTaxRateMessage"));
    EXPECT_EQ(alert.buttons, QStringList({localized("OK"), localized("Cancel")}));

    EXPECT_EQ(tree(panel.handler),
              "Europe:1[DE:1 AT:1 CH:1(CH-ZH:1 CH-BE:1)] North America:1["
              "US:1@8.5/0/0(US-CA:1@8.5/0/0 US-TX:1@8.5/0/0 US-OR:1@8.5/0/0) CA:1@8.5/0/0]");
    EXPECT_EQ(panel.index("North America", "taxRate").data().toString(), "-")
        << "the region row shows no rate";
    // The region keeps the rate for its editor while its display stays a dash. The saved text
    // below has no entry for a region, so the rate lives on only in the countries and states.
    EXPECT_EQ(panel.index("North America", "taxRate").data(Qt::EditRole).toDouble(), 8.5);
    EXPECT_EQ(panel.index("US-TX", "taxRate").data().toDouble(), 8.5);
    EXPECT_EQ(saved(panel.page.selectedForm()),
              "CA@8.5/0/0 DE CH(CH-ZH CH-BE) US@8.5/0/0(US-CA@8.5/0/0 US-TX@8.5/0/0 US-OR@8.5/0/0) AT");
    EXPECT_TRUE(panel.page.page->isChanged());
}

TEST(CountryPanel, CountryRateOnCancelChangesOnlyThatCountry)
{
    Panel panel;
    // Must be queued before the edit, because the question is asked and answered inside setData.
    panel.alerts->answerNext(Alert::SecondButtonReturn);
    // A number given as text is accepted too.
    ASSERT_TRUE(panel.editRate("US", "taxRate2", QStringLiteral("2.5")));
    EXPECT_EQ(panel.alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(saved(panel.page.fullForm()).contains("US=1@0/2.5/0(US-CA=1 US-TX=1 US-OR=1)"))
        << qPrintable(saved(panel.page.fullForm()));

    // A leaf takes its rate without asking.
    ASSERT_TRUE(panel.editRate("DE", "taxRate3", 16));
    EXPECT_EQ(panel.alerts->shownAlerts().size(), 1);
    EXPECT_TRUE(saved(panel.page.selectedForm()).contains("DE@0/0/16"));
}

TEST(CountryPanel, EntriesThatAreNoNumberChangeNothing)
{
    Panel panel;
    const QString before = tree(panel.handler);
    // NaN needs its own case: it is a double, so a check that the value converts to a number would
    // let it through.
    for (const QVariant &value : {QVariant(), QVariant(QStringLiteral("abc")), QVariant(QString()),
                                  QVariant(std::numeric_limits<double>::quiet_NaN())}) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_FALSE(panel.editRate("North America", "taxRate", value));
    }
    // The code column refuses an edit, and a rate column takes a value only in the edit role.
    EXPECT_FALSE(panel.handler.setData(panel.index("US", "code"), QStringLiteral("XX"), Qt::EditRole));
    EXPECT_FALSE(panel.handler.setData(panel.index("US", "taxRate"), 3, Qt::DisplayRole));
    EXPECT_EQ(tree(panel.handler), before);
    EXPECT_TRUE(panel.alerts->shownAlerts().isEmpty());
    EXPECT_FALSE(panel.page.page->isChanged());
}

TEST(CountryPanel, ColumnsShowCodesAndOnlyRatesAreEditable)
{
    Panel panel;
    EXPECT_EQ(panel.handler.columnIdentifiers(),
              QStringList({"name", "code", "taxRate", "taxRate2", "taxRate3"}));
    EXPECT_EQ(panel.index("CH-ZH", "code").data().toString(), "CH-ZH");
    EXPECT_EQ(panel.index("Europe", "code").data().toString(), "");
    EXPECT_EQ(panel.index("CH-ZH", "name").data().toString(), "Zurich");
    // Qt's standard delegate picks the editor by the value's type: an int would open a spin box
    // for whole numbers.
    EXPECT_EQ(panel.index("DE", "taxRate").data(Qt::EditRole).typeId(), QMetaType::Double)
        << "a rate of 0 still opens an editor that takes fractions";
    EXPECT_FALSE(panel.handler.flags(panel.index("US", "code")).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(panel.handler.flags(panel.index("US", "name")).testFlag(Qt::ItemIsEditable));
    for (const char *column : {"taxRate", "taxRate2", "taxRate3"}) {
        EXPECT_TRUE(panel.handler.flags(panel.index("US", column)).testFlag(Qt::ItemIsEditable));
        EXPECT_TRUE(panel.handler.flags(panel.index("Europe", column)).testFlag(Qt::ItemIsEditable));
    }
}

TEST(CountryPanel, PickerTreesWithoutPluginStoreNothing)
{
    ListFile list;
    PluginOnPage page;
    page.addCartSection();
    // No plug-in is set on this handler, so edits change only its own tree, and even the explicit
    // storeChanges leaves the page as it was.
    ZNTVantoryCountryHandler picker(list.path);
    picker.setSelectedCodes({"DE"});
    EXPECT_TRUE(
        picker.setData(picker.indexForNode(picker.nodeWithCode("CA")), int(Qt::Checked), Qt::CheckStateRole));
    // Column 2 is the first rate, after name and code.
    EXPECT_TRUE(picker.setData(picker.indexForNode(picker.nodeWithCode("CA"), 2), 7, Qt::EditRole));
    picker.storeChanges();
    // Codes come in tree order, Europe before North America, unlike the saved lists.
    EXPECT_EQ(picker.selectedCodes(), QStringList({"DE", "CA"}));
    EXPECT_EQ(page.fullForm(), nullptr);
    EXPECT_EQ(page.selectedForm(), nullptr);
    EXPECT_FALSE(page.page->isChanged());
}

TEST(CountriesList, TheBundleListLoadsWithUniqueCodesAndStatesWhereNeeded)
{
    // Started before the handler is built, because the list is loaded in its constructor and
    // complaints about it would be logged there.
    Log::startCapture();
    ZNTVantoryCountryHandler handler;
    const QStringList lines = Log::capturedLines();
    Log::stopCapture();
    EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::Fatal);

    const auto countries = handler.countriesWithStates();
    // A lower bound, so the list may grow without breaking the test.
    EXPECT_GE(countries.size(), 240u);
    QSet<QString> codes;
    int states = 0;
    for (const ZNTVantoryCountryHandlerNode *country : countries) {
        EXPECT_EQ(country->code().size(), 2) << qPrintable(country->name());
        EXPECT_FALSE(country->name().isEmpty());
        EXPECT_FALSE(codes.contains(country->code())) << qPrintable(country->code());
        codes.insert(country->code());
        for (size_t s = 0; s < country->childCount(); ++s) {
            const QString code = country->childAt(s)->code();
            // A state's code starts with its country's, as "US-CA" with "US". One set holds both
            // kinds, so no code may occur twice in the whole tree.
            EXPECT_TRUE(code.startsWith(country->code() + u'-')) << qPrintable(code);
            EXPECT_FALSE(codes.contains(code)) << qPrintable(code);
            codes.insert(code);
            ++states;
        }
    }
    EXPECT_GT(states, 0);
    for (const char *code : {"US", "CA", "AU"})
        EXPECT_GT(handler.nodeWithCode(QString::fromUtf8(code))->childCount(), 0u) << code;
    for (const char *code : {"DE", "FR", "GB", "CH", "JP", "BR", "ZA", "NZ", "US-CA", "CA-QC"})
        EXPECT_NE(handler.nodeWithCode(QString::fromUtf8(code)), nullptr) << code;

    EXPECT_EQ(handler.savingArray(false)->count(), int(countries.size()));
    handler.setSelectedCodes({"US-NY", "DE", "CA"});
    // The order follows the tree, not the request. CA has states but is answered by its own code
    // alone, as it is wholly on, while US is only partly on and is answered by its one state.
    EXPECT_EQ(handler.selectedCodes(), QStringList({"DE", "CA", "US-NY"}));
}
