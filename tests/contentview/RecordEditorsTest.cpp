// The record editors of the form: every editable field stores its record's own kind of value
// and marks the page changed once, and the published files carry what it stored; refused
// entries store nothing and the field shows the stored value again.

#include "ContentViewFixture.h"

#include "Source/Editor/ZNTVantoryPickerEditButton.h"
#include "Source/NSDictionaryAdditions.h"
#include "Source/ZNTVantoryCatalogue.h"

#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Widgets/ArrayControllerModel.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/PopUpButton.h"
#include "Source/JSONWriter.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>

using namespace ContentViewFixture;

namespace {

// Typing into a field and leaving it.
void type(QLineEdit *field, const QString &text)
{
    field->setText(text);
    // QLineEdit emits this signal when the user presses Return or leaves the field, but not from
    // setText. Fields that commit at the end of editing would store nothing without it.
    emit field->editingFinished();
}

void choose(PopUpButton *popUp, const QString &object)
{
    // ASSERT leaves only this helper, not the calling test. With a missing object the pop-up keeps
    // its selection, and the caller's own checks then run against the old value.
    ASSERT_GE(popUp->indexOfObject(object), 0) << object.toStdString();
    popUp->setCurrentIndex(popUp->indexOfObject(object));
}

void chooseTag(PopUpButton *popUp, int tag)
{
    // The tag may be negative, as -1 is for the product's published state; it is the index found
    // for it that must not be below 0.
    ASSERT_GE(popUp->indexOfTag(tag), 0) << tag;
    popUp->setCurrentIndex(popUp->indexOfTag(tag));
}

// Committing a table cell as its editor does.
void editCell(QTableView *table, const QString &column, const QString &text)
{
    auto *model = qobject_cast<ArrayControllerModel *>(table->model());
    ASSERT_TRUE(model);
    // Columns are found by identifier, so the test does not depend on their order in the table.
    const int index = model->columnForIdentifier(column);
    ASSERT_GE(index, 0) << column.toStdString();
    // The edit goes to row 0, the first record of the table's list, as text, and the model turns
    // it into the record's kind: "4,90" in a price column is stored as 4.9. A false result means
    // the model refused the text.
    ASSERT_TRUE(model->setData(model->index(0, index), text, Qt::EditRole)) << text.toStdString();
}

// Gives each test a shop with at least one record of each kind, so the accessors below can take
// index 0 of a list without checking it. Edits go in through the widgets, while results are read
// from the plugin's records and from freshly written JSON, so a field that merely displays a value
// without storing it is noticed.
class RecordEditors : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        editor = openShop();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the editor
        // without checking it again.
        ASSERT_TRUE(editor && editor->isEditorLoaded());
        editor->addProduct();
        editor->addOptionSet();
        editor->addCost();
        editor->addShipping();
        editor->addShippingStep();
        // Steps go to the current record of their own kind, so the cost step may be added after
        // the shipping method; it only has to follow addCost.
        editor->addCostStep();
        editor->addBlacklistEntry();
        // Shared with the plugin's list, so the accessors see what the fields write and the export
        // sees what is appended here.
        product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
        product->resources()->append(
            Dictionary::create({{"identifier", "URL"}, {"path", "https://x.test/a.jpg"}}));
        // A second image is needed because a version's image is published as a position in this
        // list: choosing b.jpg gives 1, which could not be told from a default of 0 if a.jpg were
        // chosen.
        product->resources()->append(
            Dictionary::create({{"identifier", "URL"}, {"path", "https://x.test/b.jpg"}}));
        product->options()->append(ZNTVantoryCatalogue::newOption());
        // The value table needs a row before a cell can be edited, so the option gets one value.
        product->options()->at(0).toDictionary()->array("values")->append(
            ZNTVantoryCatalogue::newOptionValue());
        // The selection follows the product's lists.
        editor->productController()->setSelectionIndex(-1);
        // Going by way of -1 makes this a real change of selection. The images and the option were
        // appended straight to the product, so selecting the row that was already current might
        // not refresh the lists that depend on it.
        editor->productController()->setSelectionIndex(0);
        editor->selectTab("products");
        // The option fields and the value table edit the option selected in this sheet, so it is
        // opened and its first option selected before any case runs.
        editor->showOptionPicker();
        editor->optionPickerOptionController()->setSelectionIndex(0);
    }
    void TearDown() override
    {
        // Closes the sheet that SetUp opened while the editor is still there, before the base
        // fixture takes its own things down.
        editor->hideOptionPicker();
        Fixture::TearDown();
    }

    // The accessors look their record up on each call instead of keeping a pointer, so they still
    // find the right one if an edit replaces it.
    DictionaryPtr version() const { return product->versions()->at(0).toDictionary(); }
    DictionaryPtr option() const { return product->options()->at(0).toDictionary(); }
    DictionaryPtr cart() const { return plugin->panels()->valueForKeyPath("JSON.cart").toDictionary(); }
    // The list is one of the cart's keys used by the tests: optionSets, costs or shipping.
    DictionaryPtr cartRecord(const char *list) const { return cart()->array(list)->at(0).toDictionary(); }

    // Runs the real export for the plugin's products and parses the bytes again, so the cases
    // compare what a reader of the file would get. Each call exports afresh and therefore includes
    // the edit just made.
    QJsonObject publishedProduct() const
    {
        bool resourceError = false;
        const auto data = ZNTVantoryProduct::JSONForProducts(plugin->products(), *plugin,
                                                             Dictionary::create(), resourceError);
        EXPECT_TRUE(data);
        // If the export failed, the empty bytes parse to an empty object. A lookup then gives an
        // undefined value and the case fails on comparison instead of crashing.
        return QJsonDocument::fromJson(data.value_or(QByteArray())).array().at(0).toObject();
    }
    QJsonObject publishedCart() const
    {
        QString error;
        // The cart is copied into its JSON form before writing, so the result can differ from the
        // records: the code SUMMER-SALE is published as its MD5 hex digest, and an option set that
        // is switched off is left out.
        const auto data = JSONWriter::write(JSONcopy(*cart()), &error);
        EXPECT_TRUE(data) << error.toStdString();
        return QJsonDocument::fromJson(data.value_or(QByteArray())).object();
    }

    std::shared_ptr<ZNTVantoryContentViewController> editor;
    ZNTVantoryProductPtr product;
};

} // namespace

// Runs one table of edits against the same shop. Each row performs an edit, then compares the
// stored value, its type, the number of changes reported and, where there is one, the published
// value.
TEST_F(RecordEditors, EveryFieldStoresItsRecordsKindOnceAndIsPublished)
{
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    using Type = Value::Type;
    // Returns a function rather than a value, because the table is built before any edit is made;
    // reading here would capture the old value. The key is kept as a bare pointer, so it has to be
    // a string literal or live as long.
    const auto productValue = [this](const char *key) { return [this, key] { return product->value(key); }; };
    // Joins a record getter with a key path and puts off both lookups until the case runs. The
    // path may go into nested dictionaries: "delivery.digital" reads the digital flag inside the
    // version's delivery.
    const auto in = [](std::function<DictionaryPtr()> record, const char *keyPath) {
        return [record, keyPath] { return record()->valueForKeyPath(keyPath); };
    };
    const auto versionRecord = [this] { return version(); };
    const auto optionRecord = [this] { return option(); };
    const auto setRecord = [this] { return cartRecord("optionSets"); };
    const auto costRecord = [this] { return cartRecord("costs"); };
    const auto shippingRecord = [this] { return cartRecord("shipping"); };
    const auto valueRecord = [this] { return option()->array("values")->at(0).toDictionary(); };
    const auto shippingStep = [this] { return cartRecord("shipping")->array("steps")->at(0).toDictionary(); };
    const auto costStep = [this] { return cartRecord("costs")->array("steps")->at(0).toDictionary(); };
    // The blacklist lies under RW and not in the cart, so publishedCart does not contain it and
    // its cases have no published value.
    const auto blacklistEntry = [this] {
        return plugin->panels()->valueForKeyPath("RW.blacklist").toArray()->at(0).toDictionary();
    };
    const auto publishedVersion = [this](const char *key) {
        // The outer call only fixes the key; the export happens when the inner function is called,
        // after the edit.
        return [this, key] {
            return publishedProduct().value("versions").toArray().at(0).toObject().value(QLatin1String(key));
        };
    };
    const auto publishedOption = [this](const char *key) {
        return [this, key] {
            return publishedProduct().value("options").toArray().at(0).toObject().value(QLatin1String(key));
        };
    };
    // Goes one level deeper than publishedOption: first product, first option, first value. A
    // missing level gives an empty array or object, so the chain ends in an undefined value
    // without failing on the way.
    const auto publishedValue = [this](const char *key) {
        return [this, key] {
            return publishedProduct()
                .value("options")
                .toArray()
                .at(0)
                .toObject()
                .value("values")
                .toArray()
                .at(0)
                .toObject()
                .value(QLatin1String(key));
        };
    };
    const auto publishedIn = [this](const char *list, const char *key) {
        return [this, list, key] {
            return publishedCart()
                .value(QLatin1String(list))
                .toArray()
                .at(0)
                .toObject()
                .value(QLatin1String(key));
        };
    };
    // A minute before midnight on the last day of a month makes slips visible: one day more must
    // give 2027-07-01 23:59, and two days more 2027-07-02. Option dates are published as the day
    // alone, 2027-06-30, while a cost's validity keeps the time.
    const QDateTime june(QDate(2027, 6, 30), QTime(23, 59));

    struct Case {
        const char *name;
        std::function<void()> edit;
        std::function<Value()> stored;
        Value expected;
        // Checked apart from the value, so that a number of the wrong kind is noticed: "5" in the
        // price field must be stored as the double 5.0, while "2" in the quantity field must be an
        // integer.
        Type type;
        std::function<QJsonValue()> published; // none: not published
        // JSON has a single number type, so 5 here matches a stored 5.0; the stored kind is left
        // to the type check.
        QJsonValue expectedPublished;
    };
    // Rows run in order on the same records and nothing is reset between them, so order counts.
    // Each switch for a date comes before the date it governs. Unpublishing the option set is the
    // last of its group, because the published list is then empty and its name, type or values
    // could no longer be read. Several inputs also test conversion: " RYE-1 " loses its spaces,
    // "0,75" with a comma becomes 0.75, and "summer sale" becomes SUMMER-SALE. The version's check
    // boxes store the integers 0 and 1, those of costs and option sets store real booleans.
    const Case cases[] = {
        // Product.
        {"product name", [&] { ui.productNameField->setText("Rye"); }, productValue("name"), "Rye",
         Type::String, [&] { return publishedProduct().value("name"); }, "Rye"},
        {"product published state", [&] { chooseTag(ui.productExportStatePopUp, -1); },
         productValue("exportState"), -1, Type::Integer, [&] { return publishedProduct().value("hidden"); },
         1},
        {"page address", [&] { ui.productPageURLField->setText("https://x.test/rye"); },
         productValue("pageURL"), "https://x.test/rye", Type::String,
         [&] { return publishedProduct().value("pageURL"); }, "https://x.test/rye"},
        {"short description", [&] { ui.productShortDescriptionView->setPlainText("Dark"); },
         productValue("shortDescription"), "Dark", Type::String,
         [&] { return publishedProduct().value("description").toObject().value("short"); }, "Dark"},
        {"categories", [&] { ui.productCategoriesField->setPlainText("Bread, Rye"); },
         productValue("categories"), Array::fromStrings({"Bread", "Rye"}), Type::Array,
         [&] { return publishedProduct().value("categories"); }, QJsonArray{"Bread", "Rye"}},
        {"tags", [&] { ui.productTagsField->setPlainText("vegan"); }, productValue("tags"),
         Array::fromStrings({"vegan"}), Type::Array, [&] { return publishedProduct().value("tags"); },
         QJsonArray{"vegan"}},
        {"long description editor",
         [&] { choose(ui.longDescriptionEditorTypePopUp, "HTML"); },
         productValue("longDescriptionEditorType"),
         "HTML",
         Type::String,
         {},
         {}},
        // Version.
        {"version name", [&] { ui.versionNameField->setText("Loaf"); }, in(versionRecord, "name"), "Loaf",
         Type::String, publishedVersion("name"), "Loaf"},
        {"SKU", [&] { type(ui.SKUTextField, " RYE-1 "); }, in(versionRecord, "SKU"), "RYE-1", Type::String,
         publishedVersion("SKU"), "RYE-1"},
        {"price", [&] { type(ui.versionPriceField, "5"); }, in(versionRecord, "price"), 5.0, Type::Double,
         publishedVersion("price"), 5},
        {"weight", [&] { type(ui.versionWeightField, "0,75"); }, in(versionRecord, "weight"), 0.75,
         Type::Double, publishedVersion("weight"), 0.75},
        {"quantity", [&] { type(ui.versionQuantityField, "2"); }, in(versionRecord, "quantity"), 2,
         Type::Integer, publishedVersion("quantity"), 2},
        {"stock", [&] { type(ui.versionStockQuantityField, "40"); }, in(versionRecord, "stockQuantity"), 40,
         Type::Integer, publishedVersion("stockQuantity"), 40},
        {"taxes", [&] { ui.versionTaxesBox->setChecked(false); }, in(versionRecord, "taxes"), 0,
         Type::Integer, publishedVersion("taxes"), 0},
        {"available", [&] { ui.versionAvailableBox->setChecked(false); }, in(versionRecord, "available"), 0,
         Type::Integer, publishedVersion("available"), 0},
        {"delivery", [&] { chooseTag(ui.versionDeliveryPopUp, 30); }, in(versionRecord, "delivery.digital"),
         1, Type::Integer, [&] { return publishedVersion("delivery")().toObject().value("shipping"); }, 0},
        {"image", [&] { choose(ui.versionImagePopUp, "https://x.test/b.jpg"); }, in(versionRecord, "image"),
         "https://x.test/b.jpg", Type::String, publishedVersion("image"), 1},
        // Option, in the option picker.
        {"option name", [&] { ui.optionNameField->setText("Size"); }, in(optionRecord, "name"), "Size",
         Type::String, publishedOption("name"), "Size"},
        {"option required", [&] { ui.optionRequiredBox->setChecked(true); }, in(optionRecord, "required"), 1,
         Type::Integer, publishedOption("required"), 1},
        {"option type", [&] { choose(ui.optionTypePopUp, "number"); }, in(optionRecord, "type"), "number",
         Type::String, publishedOption("type"), "number"},
        {"option minimum", [&] { type(ui.optionMinField, "1"); }, in(optionRecord, "min"), 1, Type::Integer,
         publishedOption("min"), 1},
        {"option maximum", [&] { type(ui.optionMaxField, "12"); }, in(optionRecord, "max"), 12, Type::Integer,
         publishedOption("max"), 12},
        {"option multiplier", [&] { type(ui.optionMultiplierField, "3"); }, in(optionRecord, "multiplier"), 3,
         Type::Integer, publishedOption("multiplier"), 3},
        {"option first date on",
         [&] { ui.optionMinDateBox->setChecked(true); },
         in(optionRecord, "minDateEnabled"),
         true,
         Type::Bool,
         {},
         {}},
        {"option first date", [&] { ui.optionMinDatePicker->setDateTime(june); }, in(optionRecord, "minDate"),
         june, Type::Date, publishedOption("minDate"), "2027-06-30"},
        {"option last date on",
         [&] { ui.optionMaxDateBox->setChecked(true); },
         in(optionRecord, "maxDateEnabled"),
         true,
         Type::Bool,
         {},
         {}},
        {"option last date", [&] { ui.optionMaxDatePicker->setDateTime(june.addDays(2)); },
         in(optionRecord, "maxDate"), june.addDays(2), Type::Date, publishedOption("maxDate"), "2027-07-02"},
        // Option value, in the option picker's table.
        {"value name", [&] { editCell(ui.optionPickerValueTableView, "valueName", "Large"); },
         in(valueRecord, "value"), "Large", Type::String, publishedValue("value"), "Large"},
        {"value price", [&] { editCell(ui.optionPickerValueTableView, "valuePrice", "1,5"); },
         in(valueRecord, "price"), 1.5, Type::Double, publishedValue("price"), 1.5},
        {"value weight", [&] { editCell(ui.optionPickerValueTableView, "valueWeight", "0.2"); },
         in(valueRecord, "weight"), 0.2, Type::Double, publishedValue("weight"), 0.2},
        // Option set.
        {"option set name", [&] { ui.optionSetNameField->setText("Gifts"); }, in(setRecord, "name"), "Gifts",
         Type::String, publishedIn("optionSets", "name"), "Gifts"},
        {"option set type", [&] { choose(ui.optionSetTypePopUp, "tags"); }, in(setRecord, "type"), "tags",
         Type::String, publishedIn("optionSets", "type"), "tags"},
        {"option set values", [&] { ui.optionSetValuesField->setPlainText("gift"); }, in(setRecord, "values"),
         Array::fromStrings({"gift"}), Type::Array, publishedIn("optionSets", "values"), QJsonArray{"gift"}},
        {"option set published", [&] { ui.optionSetExportEnabledBox->setChecked(false); },
         in(setRecord, "exportEnabled"), false, Type::Bool,
         [&] { return QJsonValue(publishedCart().value("optionSets").toArray().size()); }, 0},
        // Cost.
        {"cost name", [&] { ui.costNameField->setText("Sale"); }, in(costRecord, "name"), "Sale",
         Type::String, publishedIn("costs", "name"), "Sale"},
        {"cost type", [&] { choose(ui.costTypePopUp, "weight"); }, in(costRecord, "type"), "weight",
         Type::String, publishedIn("costs", "type"), "weight"},
        {"cost mode", [&] { choose(ui.costModePopUp, "percent"); }, in(costRecord, "mode"), "percent",
         Type::String, publishedIn("costs", "mode"), "percent"},
        {"cost price", [&] { type(ui.costPriceField, "-2.5"); }, in(costRecord, "price"), -2.5, Type::Double,
         publishedIn("costs", "price"), -2.5},
        {"coupon code", [&] { type(ui.couponCodeTextField, "summer sale"); }, in(costRecord, "couponCode"),
         "SUMMER-SALE", Type::String, publishedIn("costs", "couponCode"),
         QString::fromLatin1(QCryptographicHash::hash("SUMMER-SALE", QCryptographicHash::Md5).toHex())},
        {"coupon required", [&] { ui.couponRequiredBox->setChecked(true); }, in(costRecord, "couponRequired"),
         true, Type::Bool, publishedIn("costs", "couponRequired"), true},
        {"coupon uses", [&] { type(ui.couponLimitField, "50"); }, in(costRecord, "couponLimit"), 50,
         Type::Integer, publishedIn("costs", "couponLimit"), 50},
        {"valid from on", [&] { ui.startCheckbox->setChecked(true); },
         in(costRecord, "validity.startEnabled"), true, Type::Bool,
         [&] { return publishedIn("costs", "validity")().toObject().value("startEnabled"); }, true},
        {"valid from", [&] { ui.startDatePicker->setDateTime(june); }, in(costRecord, "validity.start"),
         "2027-06-30 23:59", Type::String,
         [&] { return publishedIn("costs", "validity")().toObject().value("start"); }, "2027-06-30 23:59"},
        {"valid until on", [&] { ui.endCheckbox->setChecked(true); }, in(costRecord, "validity.endEnabled"),
         true, Type::Bool, [&] { return publishedIn("costs", "validity")().toObject().value("endEnabled"); },
         true},
        {"valid until", [&] { ui.endDatePicker->setDateTime(june.addDays(1)); },
         in(costRecord, "validity.end"), "2027-07-01 23:59", Type::String,
         [&] { return publishedIn("costs", "validity")().toObject().value("end"); }, "2027-07-01 23:59"},
        {"cost values", [&] { ui.costValuesField->setPlainText("RYE-1, RYE-2"); }, in(costRecord, "values"),
         Array::fromStrings({"RYE-1", "RYE-2"}), Type::Array, publishedIn("costs", "values"),
         QJsonArray{"RYE-1", "RYE-2"}},
        {"cost step from", [&] { editCell(ui.costStepTableView, "stepValue", "2.5"); }, in(costStep, "value"),
         2.5, Type::Double,
         [&] { return publishedIn("costs", "steps")().toArray().at(0).toObject().value("value"); }, 2.5},
        {"cost step price", [&] { editCell(ui.costStepTableView, "stepPrice", "3"); }, in(costStep, "price"),
         3.0, Type::Double,
         [&] { return publishedIn("costs", "steps")().toArray().at(0).toObject().value("price"); }, 3},
        // Shipping method.
        {"shipping name", [&] { ui.shippingNameField->setText("Parcel"); }, in(shippingRecord, "name"),
         "Parcel", Type::String, publishedIn("shipping", "name"), "Parcel"},
        {"shipping type", [&] { choose(ui.shippingTypePopUp, "weight"); }, in(shippingRecord, "type"),
         "weight", Type::String, publishedIn("shipping", "type"), "weight"},
        {"shipping mode", [&] { choose(ui.shippingModePopUp, "percent"); }, in(shippingRecord, "mode"),
         "percent", Type::String, publishedIn("shipping", "mode"), "percent"},
        {"free over on", [&] { ui.shippingFreeOverBox->setChecked(true); },
         in(shippingRecord, "freeOverAmountEnabled"), true, Type::Bool,
         publishedIn("shipping", "freeOverAmountEnabled"), true},
        {"free over", [&] { type(ui.shippingFreeOverField, "80"); }, in(shippingRecord, "freeOverAmount"),
         80.0, Type::Double, publishedIn("shipping", "freeOverAmount"), 80},
        {"shipping step from", [&] { editCell(ui.shippingStepTableView, "stepValue", "20"); },
         in(shippingStep, "value"), 20, Type::Integer,
         [&] { return publishedIn("shipping", "steps")().toArray().at(0).toObject().value("value"); }, 20},
        {"shipping step price", [&] { editCell(ui.shippingStepTableView, "stepPrice", "4,90"); },
         in(shippingStep, "price"), 4.9, Type::Double,
         [&] { return publishedIn("shipping", "steps")().toArray().at(0).toObject().value("price"); }, 4.9},
        // Blacklist entry (published into config.php, whose test reads it back with php).
        {"blocked address",
         [&] { editCell(ui.blacklistTableView, "blacklistValue", "x@y.test"); },
         in(blacklistEntry, "value"),
         "x@y.test",
         Type::String,
         {},
         {}},
        {"blocking notes",
         [&] { editCell(ui.blacklistTableView, "blacklistNotes", "refunds"); },
         in(blacklistEntry, "notes"),
         "refunds",
         Type::String,
         {},
         {}},
    };
    for (const Case &c : cases) {
        // Adds the row's name to any failure below, since all rows share the same lines of code.
        SCOPED_TRACE(c.name);
        // Taken afresh for each row, because the count keeps growing through the whole table.
        const int before = changes();
        c.edit();
        // Read once, so that the value, the type and the failure text all refer to the same
        // reading.
        const Value stored = c.stored();
        EXPECT_EQ(stored, c.expected) << stored.debugString().toStdString();
        EXPECT_EQ(stored.type(), c.type) << stored.debugString().toStdString();
        // Exactly one change is expected even where an edit writes more than one key: typing the
        // stock also sets lastQuantityUpdate, and the coupon code also sets couponUpdate. A field
        // that reported both writes would give 2.
        EXPECT_EQ(changes(), before + 1);
        // An empty std::function tests as false; calling it would throw std::bad_function_call.
        if (c.published) {
            EXPECT_EQ(c.published(), c.expectedPublished);
        }
    }
    // The stock and coupon fields stamp their records with the time of the edit.
    EXPECT_TRUE(version()->value("lastQuantityUpdate").isDate());
    EXPECT_TRUE(cartRecord("costs")->value("couponUpdate").isDate());
}

// Uses the same type helper as the accepted entries, but with text each field must turn down. The
// test has a fixture of its own, so none of the edits of the table above are present.
TEST_F(RecordEditors, ARefusedEntryStoresNothingAndTheFieldShowsTheStoredValueAgain)
{
    Ui::ZNTVantoryContentView &ui = *editor->ui();
    // A second version holds the SKU that the first one's field is given; a second coupon the code.
    editor->addVersion();
    // Written straight into the record, so the second version holds the SKU without passing the
    // field's own checks.
    product->versions()->at(1).toDictionary()->setValue("TAKEN", "SKU");
    // The fields show the selected version, so the selection is put back on the first one, the
    // record that version() reads; otherwise the entry could go to the version that already holds
    // TAKEN.
    editor->versionController()->setSelectionIndex(0);
    editor->addCost();
    // Stored in upper case while the case below types "taken". The two only clash once the entry
    // has been converted, so this also shows that uniqueness is checked on the converted code.
    editor->costController()->objectAt(1).toDictionary()->setValue("TAKEN", "couponCode");
    editor->costController()->setSelectionIndex(0);
    // Kept for the last line, which checks the SKU over the whole run and not just around a single
    // case.
    const QString ownSKU = version()->string("SKU");

    struct Case {
        const char *name;
        QLineEdit *field;
        QString typed;
        std::function<Value()> stored;
        // A key into the bundle's strings, not the message itself, so the comparison holds in
        // whatever language the bundle gives.
        QString errorKey;
    };
    // Each refusal has its own reason: "1.5" is a number but not a whole one, while "cheap" and an
    // empty text are not numbers at all, and two spaces count as blank. As a refused entry leaves
    // its record as it was, the rows do not depend on one another.
    const Case cases[] = {
        {"duplicate SKU", ui.SKUTextField, "TAKEN", [&] { return version()->value("SKU"); },
         "NonUniqueSKUError"},
        {"blank SKU", ui.SKUTextField, "  ", [&] { return version()->value("SKU"); }, "BlankFieldError"},
        {"duplicate coupon", ui.couponCodeTextField, "taken",
         [&] { return cartRecord("costs")->value("couponCode"); }, "NonUniqueCouponCodeError"},
        {"price that is no number", ui.versionPriceField, "cheap", [&] { return version()->value("price"); },
         "PanelNumberError"},
        {"fractional quantity", ui.versionQuantityField, "1.5", [&] { return version()->value("quantity"); },
         "WholeNumberError"},
        {"empty stock", ui.versionStockQuantityField, "", [&] { return version()->value("stockQuantity"); },
         "PanelNumberError"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Value before = c.stored();
        // Has to be read before typing, since setText overwrites it; it is the text the field must
        // return to.
        const QString shown = c.field->text();
        const int changesBefore = changes();
        type(c.field, c.typed);
        EXPECT_EQ(c.stored(), before);
        // A refusal must not mark the page changed, not even when the old value is put back into
        // the field.
        EXPECT_EQ(changes(), changesBefore);
        // The refused text was really in the field a moment ago, so equality here means that
        // ending the edit restored the stored value's text.
        EXPECT_EQ(c.field->text(), shown);
        const Binding *binding = Binding::bindingFor(c.field);
        // Stops the test before the pointer is used in case the field has no binding.
        ASSERT_TRUE(binding);
        // The SKU field is tried twice in a row with different reasons, so an error left over from
        // the duplicate would not pass for the blank entry.
        EXPECT_EQ(binding->lastError(), ZNTVantory::bundle().localizedString(c.errorKey));
    }
    EXPECT_EQ(version()->string("SKU"), ownSKU);
}
