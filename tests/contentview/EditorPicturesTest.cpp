// Pictures of every tab of the editor with its record editors filled in, and of the option
// and country picker sheets, for a person to look at (written to the test output folder).

#include "ContentViewFixture.h"

#include "Source/Editor/ZNTVantoryPickerEditButton.h"
#include "Source/ZNTVantoryCatalogue.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QDir>
#include <QImage>
#include <QTreeView>

using namespace ContentViewFixture;

namespace {

// Fills a fresh editor with a sample shop and grabs its view into PNG files, one per row of a
// table of shots, then grabs the two picker sheets. The filling creates records through the
// editor's add methods, writes values straight into them, and sets the selection last so the
// detail panes have a record to show. For each shot the test selects a tab, runs that shot's
// preparation, lets pending events run and only then saves. A picture passes if it is non-null and
// could be written; its look is not compared with anything.
class EditorPictures : public Fixture {
protected:
    // A bakery's shop: two products with versions, options and images, an option set, a
    // coupon, a shipping method with steps and countries, a blocked buyer.
    void fillShop(ZNTVantoryContentViewController &editor)
    {
        // Both calls come first because the code below reaches the products by index: 0 becomes
        // the rye bread, 1 the croissant.
        editor.addProduct();
        editor.addProduct();
        const auto rye = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
        rye->setName("Rye bread");
        rye->setShortDescription("Sourdough rye, baked every morning.");
        rye->setLongDescriptionMarkdown("A **dark** rye with caraway.\n\n- 750 g\n- keeps a week");
        rye->setCategories(Array::fromStrings({"Bread", "Sourdough"}));
        rye->setTags(Array::fromStrings({"vegan", "bestseller"}));
        rye->setPageURL("https://bakery.example/rye.html");
        rye->resources()->append(
            Dictionary::create({{"identifier", "URL"}, {"path", "https://bakery.example/img/rye.jpg"}}));
        // The half loaf's image below names this same path, so the version points at one of the
        // product's own images.
        rye->resources()->append(
            Dictionary::create({{"identifier", "URL"}, {"path", "https://bakery.example/img/rye-cut.jpg"}}));
        // The new product already has a first version, which is edited in place; the second is
        // created, filled and then appended.
        const DictionaryPtr small = rye->versions()->at(0).toDictionary();
        small->setValue("Half loaf", "name");
        small->setValue("RYE-375", "SKU");
        small->setValue(3.2, "price");
        small->setValue(0.375, "weight");
        small->setValue(24, "stockQuantity");
        small->setValue("https://bakery.example/img/rye-cut.jpg", "image");
        const DictionaryPtr large = ZNTVantoryCatalogue::newVersion();
        large->setValue("Whole loaf", "name");
        large->setValue("RYE-750", "SKU");
        large->setValue(5.9, "price");
        large->setValue(0.75, "weight");
        // This replaces the whole delivery dictionary, so both flags have to be given.
        large->setValue(Dictionary::create({{"shipping", 1}, {"digital", 1}}), "delivery");
        rye->versions()->append(large);
        const DictionaryPtr slicing = ZNTVantoryCatalogue::newOption();
        slicing->setValue("Sliced", "name");
        slicing->setValue("radio", "type");
        // Only the first element spells out std::pair; the list's type is deduced from it, and the
        // second brace is converted to that type.
        for (const auto &[value, price] : {std::pair{"Whole", 0.0}, {"Sliced", 0.3}}) {
            const DictionaryPtr choice = ZNTVantoryCatalogue::newOptionValue();
            choice->setValue(value, "value");
            choice->setValue(price, "price");
            // This relies on newOption having supplied the values array, since none is created
            // here.
            slicing->array("values")->append(choice);
        }
        rye->options()->append(slicing);
        const DictionaryPtr message = ZNTVantoryCatalogue::newOption();
        message->setValue("Pieces", "name");
        message->setValue("number", "type");
        message->setValue(1, "min");
        message->setValue(12, "max");
        rye->options()->append(message);
        plugin->products()->at(1).toObject<ZNTVantoryProduct>()->setName("Croissant");
        plugin->products()->at(1).toObject<ZNTVantoryProduct>()->setExportState(0);

        editor.addOptionSet();
        // The pattern for the records below: the add method creates one, index 0 of its controller
        // returns it, and values set through the pointer change that record.
        const DictionaryPtr set = editor.optionSetController()->objectAt(0).toDictionary();
        set->setValue("Gift wrapping", "name");
        set->setValue("categories", "type");
        set->setValue(Array::fromStrings({"Cakes", "Cookies"}), "values");

        editor.addCost();
        const DictionaryPtr cost = editor.costController()->objectAt(0).toDictionary();
        cost->setValue("Summer sale", "name");
        // Together with the percent mode this is ten percent off; the minus sign makes the cost a
        // discount.
        cost->setValue(-10, "price");
        cost->setValue("percent", "mode");
        cost->setValue("total", "type");
        // Written past the coupon field, so it is already in the form that field stores: upper
        // case, with a hyphen for the space.
        cost->setValue("SUMMER-24", "couponCode");
        cost->setValue(true, "couponRequired");
        cost->setValue(100, "couponLimit");
        cost->dictionary("validity")->setValue(true, "startEnabled");
        // The call names no cost, so it has to follow addCost and works on the editor's current
        // one.
        editor.addCostStep();
        editor.addCostStep();

        editor.addShipping();
        const DictionaryPtr shipping = editor.shippingController()->objectAt(0).toDictionary();
        shipping->setValue("Parcel", "name");
        shipping->setValue("weight", "type");
        shipping->setValue(true, "freeOverAmountEnabled");
        // The country picker sheet opens with these codes ticked, as it is preset from the
        // selected method's token field.
        shipping->setValue(Array::fromStrings({"AT", "DE", "CH"}), "countries");
        editor.addShippingStep();
        editor.addShippingStep();

        editor.addBlacklistEntry();
        const DictionaryPtr blocked = editor.blacklistController()->objectAt(0).toDictionary();
        blocked->setValue("fraud@example.com", "value");
        blocked->setValue("Chargebacks in 2023", "notes");

        const DictionaryPtr rw = plugin->panels()->dictionary("RW");
        rw->setValue("# Fresh from the oven\n\nOrder by 6 pm for next-day delivery.", "headerMarkdown");
        // The type matches the key filled next: HTML goes with footerHTML.
        rw->setValue("HTML", "footerEditorType");
        rw->setValue("<p>Bakery Example, Main Street 1</p>", "footerHTML");
        rw->setValue(".uk-button { border-radius: 0; }", "customizerCSS");

        // The product is selected before the version, because the version list belongs to the
        // selected product.
        editor.productController()->setSelectionIndex(0);
        editor.versionController()->setSelectionIndex(0);
    }

    // Uses EXPECT rather than ASSERT, so one failed picture does not stop the ones after it.
    void save(QWidget *widget, const QString &name)
    {
        const QImage image = widget->grab().toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        const QString path = QDir(TestSupport::outputDirectory()).filePath(name);
        // QImage picks the file format from the name's suffix, so each name has to end in one it
        // can write.
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
};

} // namespace

TEST_F(EditorPictures, EveryTabShowsItsRecordEditorsFilledIn)
{
    const auto editor = openShop();
    ASSERT_TRUE(editor && editor->isEditorLoaded());
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    fillShop(*editor);
    QWidget *view = plugin->userInteractionAndEditingView();
    view->resize(1200, 820);
    view->show();
    // The country tree fills some time after the editor opens; the countries shot dereferences the
    // node for DE, which must exist by then.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->countryPanelHandler()->rowCount() > 0; }));
    TestSupport::processEvents();

    struct Shot {
        QString tab;
        QString file;
        // Runs after the tab is selected. Shots with nothing to prepare pass an empty lambda,
        // since calling an empty std::function would throw.
        std::function<void()> prepare;
    };
    const Shot shots[] = {
        {"products", "editor-products.png",
         [&] { ui.productDetailTabView->setCurrentWidget(ui.productGeneralTab); }},
        {"products", "editor-products-description.png",
         [&] { ui.productDetailTabView->setCurrentWidget(ui.productDescriptionTab); }},
        {"products", "editor-products-images.png",
         [&] { ui.productDetailTabView->setCurrentWidget(ui.productResourcesTab); }},
        {"products", "editor-products-options.png",
         [&] { ui.productDetailTabView->setCurrentWidget(ui.productOptionsTab); }},
        {"cart", "editor-option-sets.png", [] {}},
        {"costs", "editor-costs.png", [] {}},
        {"shipping", "editor-shipping.png", [] {}},
        {"blacklist", "editor-blacklist.png", [] {}},
        {"headerFooter", "editor-header-footer.png", [] {}},
        {"localizationTab", "editor-localization.png", [] {}},
        {"settingsTab", "editor-settings.png", [] {}},
        {"paymentTab", "editor-payment.png", [] {}},
        {"countries", "editor-countries.png",
         [&] {
             // Opens the group that holds Germany, so the picture shows single countries and not
             // just closed groups.
             ui.countryOutlineView->expand(editor->countryPanelHandler()->indexForNode(
                 editor->countryPanelHandler()->nodeWithCode("DE")->parent()));
         }},
        {"customizer", "editor-css.png", [] {}},
    };
    for (const Shot &shot : shots) {
        SCOPED_TRACE(shot.file.toStdString());
        ASSERT_TRUE(editor->selectTab(shot.tab));
        shot.prepare();
        // Lets layout and other queued work triggered by the switch finish before the grab.
        TestSupport::processEvents();
        save(view, shot.file);
    }

    // The option picker sheet over the product's options, a number option selected.
    editor->selectTab("products");
    editor->showOptionPicker();
    // Index 0 is the option appended first, Sliced, so its two values fill the sheet's table.
    editor->optionPickerOptionController()->setSelectionIndex(0);
    editor->optionPickerWindow()->resize(800, 480);
    editor->optionPickerWindow()->show();
    TestSupport::processEvents();
    save(editor->optionPickerWindow(), "editor-option-picker.png");
    editor->hideOptionPicker();

    // The country picker sheet of the shipping method.
    editor->selectTab("shipping");
    ui.shippingPickerEditButton->showCountryPicker();
    editor->outlinePickerWindow()->resize(640, 480);
    editor->outlinePickerWindow()->show();
    TestSupport::processEvents();
    save(editor->outlinePickerWindow(), "editor-country-picker.png");
    // Ending with 0 acts as Cancel, so the method's countries stay as they were.
    editor->outlinePickerWindow()->endSheet(0);
}
