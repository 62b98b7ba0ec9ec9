// The country picker button: its own tree preset to the token field's codes, the codes chosen
// written back into the selected shipping method or a generated panel's section, Cancel
// changing nothing.

#include "ContentViewFixture.h"

#include "Source/Editor/ZNTVantoryPanelTokenField.h"
#include "Source/Editor/ZNTVantoryPickerEditButton.h"
#include "Source/Outline/ZNTVantoryCountryHandler.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QTreeView>

using namespace ContentViewFixture;

namespace {

class PickerEditButton : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        editor = openShop();
        ASSERT_TRUE(editor && editor->isEditorLoaded());
    }

    DictionaryPtr shipping(int row) const
    {
        return editor->shippingController()->objectAt(row).toDictionary();
    }

    std::shared_ptr<ZNTVantoryContentViewController> editor;
};

} // namespace

TEST_F(PickerEditButton, TheButtonShowsTheEditGlyphAndOpensTheSharedSheet)
{
    ZNTVantoryPickerEditButton *button = editor->ui()->shippingPickerEditButton;
    EXPECT_EQ(button->text(), QString(ZNTVantoryPickerEditButton::EditGlyph));
    EXPECT_EQ(button->toolTip(), ZNTVantory::bundle().localizedString("EditValues"));
    button->finishSetup(); // again: still one action
    EXPECT_FALSE(button->countryHandler());
    editor->addShipping();
    button->click();
    ASSERT_EQ(sheets.begun().size(), 1);
    EXPECT_EQ(sheets.begun().first().sheet, editor->outlinePickerWindow());
    EXPECT_EQ(editor->outlinePickerOutlineView()->model(), button->countryHandler());
}

TEST_F(PickerEditButton, ChosenCodesGoIntoTheSelectedShippingMethodAndCancelKeepsThem)
{
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return plugin->panels()->valueForKeyPath("RW.allowedCountries").toArray() != nullptr; }));
    const ArrayPtr allowed = plugin->panels()->valueForKeyPath("RW.allowedCountries").toArray()->deepCopy();
    editor->addShipping();
    editor->addShipping();
    shipping(0)->setValue(Array::fromStrings({"DE", "AT"}), "countries");
    shipping(1)->setValue(Array::fromStrings({"FR"}), "countries");
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    ZNTVantoryPickerEditButton *button = ui.shippingPickerEditButton;
    editor->shippingController()->setSelectionIndex(0);
    ASSERT_EQ(ui.shippingCountryTokenField->tokens(), (QStringList{"DE", "AT"}));

    // Preset to the field's codes, in the countries list's order; a code of nothing is dropped.
    shipping(0)->setValue(Array::fromStrings({"DE", "AT", "XX"}), "countries");
    button->showCountryPicker();
    ZNTVantoryCountryHandler *handler = button->countryHandler();
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->selectedCodes(), (QStringList{"AT", "DE"}));

    // Choose France too; OK writes the codes into the selected method and the field.
    handler->nodeWithCode("FR")->setState(1);
    int before = changes();
    editor->hideResourcePicker();
    EXPECT_EQ(shipping(0)->array("countries")->items(), Array::fromStrings({"AT", "FR", "DE"})->items());
    EXPECT_EQ(ui.shippingCountryTokenField->tokens(), (QStringList{"AT", "FR", "DE"}));
    EXPECT_EQ(shipping(1)->array("countries")->items(), Array::fromStrings({"FR"})->items());
    EXPECT_EQ(changes(), before + 1);

    // Another method: the tree shows its field's codes, not the last choice; Cancel keeps them.
    editor->shippingController()->setSelectionIndex(1);
    button->showCountryPicker();
    EXPECT_EQ(handler->selectedCodes(), QStringList{"FR"});
    handler->nodeWithCode("FR")->setState(0);
    before = changes();
    editor->outlinePickerWindow()->endSheet(0);
    EXPECT_EQ(shipping(1)->array("countries")->items(), Array::fromStrings({"FR"})->items());
    EXPECT_EQ(changes(), before);

    // An empty field opens with every country off; OK at once writes an empty list.
    shipping(1)->setValue(Array::create(), "countries");
    button->showCountryPicker();
    EXPECT_TRUE(handler->selectedCodes().isEmpty());
    editor->hideResourcePicker();
    EXPECT_TRUE(shipping(1)->array("countries")->isEmpty());
    // The picker's edits never touch the page's allowed countries.
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.allowedCountries"), Value(allowed));
}

TEST_F(PickerEditButton, AGeneratedCountriesItemWritesIntoItsSection)
{
    QWidget *payment = editor->ui()->paymentView;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return payment->findChild<ZNTVantoryPickerEditButton *>(); }));
    const QList<ZNTVantoryPickerEditButton *> buttons = payment->findChildren<ZNTVantoryPickerEditButton *>();
    ASSERT_FALSE(buttons.isEmpty());
    ZNTVantoryPickerEditButton *button = buttons.first();
    const DictionaryPtr section = button->savingDictionary();
    ASSERT_TRUE(section);
    EXPECT_EQ(section, plugin->panels()->valueForKeyPath("JSON.payment.paypal").toDictionary());
    EXPECT_EQ(button->savingKey(), "countries");
    EXPECT_EQ(button->parentPlugin(), plugin);
    EXPECT_FALSE(button->parentArrayController());

    button->click();
    button->countryHandler()->nodeWithCode("CH")->setState(1);
    editor->hideResourcePicker();
    EXPECT_EQ(section->array("countries")->items(), Array::fromStrings({"CH"})->items());
    EXPECT_EQ(button->tokenField()->tokens(), QStringList{"CH"});
}
