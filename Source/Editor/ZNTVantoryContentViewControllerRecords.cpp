// The record editors of the editor: the list controllers' contents and their tables, the
// bindings the interface file declares for each record, and the export check-box cells.

#include "ZNTVantoryContentViewController.h"

#include "ZNTVantoryButtonCell.h"
#include "ZNTVantoryNumberFormatter.h"
#include "ZNTVantoryPickerEditButton.h"
#include "ZNTVantoryUniqueCouponCodeFormatter.h"
#include "ZNTVantoryUniqueSKUFormatter.h"

#include "Source/ZNTVantory.h"
#include "Source/ZNTVantorySettings.h"

#include "Platform/Widgets/ArrayControllerModel.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/PopUpButton.h"

#include "ui_ZNTVantoryContentView.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

namespace {

using Column = ArrayControllerColumn;

// Integer style passes 0 as the second argument, while Decimal and Automatic pass 2.
FormatterPtr numberFormatter(ZNTVantoryNumberFormatter::Style style)
{
    // Step values are whole numbers unless typed otherwise; a step of 2.5 kg stays 2.5.
    return std::make_shared<ZNTVantoryNumberFormatter>(
        style, style == ZNTVantoryNumberFormatter::Style::Integer ? 0 : 2);
}

// Each call makes its own formatter, so two columns share one only when the same Column is used
// for both.
Column numberColumn(const QString &identifier, const QString &keyPath, const QString &title,
                    ZNTVantoryNumberFormatter::Style style)
{
    Column column(identifier, keyPath, title);
    column.formatter = numberFormatter(style);
    column.width = 90;
    return column;
}

// In each choice the first string is the fixed key of the record and the second the translated
// text shown for it.
Column choiceColumn(const QString &identifier, const QString &keyPath, const QString &title,
                    QList<Column::Choice> choices)
{
    Column column(identifier, keyPath, title);
    column.choices = std::move(choices);
    return column;
}

// The lookup is by name, so the transformers have to be registered, as
// registerEditorValueTransformers does, before the tables are built.
ValueTransformerPtr transformerNamed(const QString &name)
{
    return ValueTransformerRegistry::shared().valueTransformer(name);
}

} // namespace

// Wakes the controller, builds a model over it and then attaches the view, in that order. The
// model is returned so that a caller can add to it, as is done for the resource table.
ArrayControllerModel *ZNTVantoryContentViewController::attach(QTableView *view,
                                                              const ZNTVantoryArrayControllerPtr &controller,
                                                              const QList<ArrayControllerColumn> &columns,
                                                              bool dragRows)
{
    controller->awakeFromNib();
    auto *model = new ArrayControllerModel(controller, columns, view);
    // Tables attached with false, such as the costs, the steps and the blacklist, get no row type
    // to drag here.
    if (dragRows)
        model->registerForDraggedTypes({kZNTVTMovedRowsType});
    model->attachView(view);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    return model;
}

// Binds the contents of the lists first and then builds their tables. Five lists read straight
// from the plug-in; the others follow the selection of another list.
void ZNTVantoryContentViewController::bindListsToTables()
{
    Ui::ZNTVantoryContentView &ui = *m_ui;
    using Style = ZNTVantoryNumberFormatter::Style;
    // Content: lists of the model, and of the record selected in another list.
    m_productController->bindContent(m_plugin.get(), QStringLiteral("products"), m_plugin);
    // Each entry holds the following controller, the controller it follows and the key path read
    // from that one. The product list leads three of them, so one selection there decides the
    // versions, resources and options shown. The option picker's option list leads its values but
    // is given no content of its own in this method.
    const QList<std::tuple<ZNTVantoryArrayControllerPtr, ZNTVantoryArrayControllerPtr, QString>> followers = {
        {m_versionController, m_productController, QStringLiteral("selection.versions")},
        {m_resourceController, m_productController, QStringLiteral("selection.resources")},
        {m_productOptionController, m_productController, QStringLiteral("selection.options")},
        {m_optionSetOptionController, m_optionSetController, QStringLiteral("selection.optionSetOptions")},
        {m_costStepController, m_costController, QStringLiteral("selection.steps")},
        {m_shippingStepController, m_shippingController, QStringLiteral("selection.steps")},
        {m_optionPickerValueController, m_optionPickerOptionController, QStringLiteral("selection.values")}};
    m_optionSetController->bindContent(m_plugin.get(), ZNTVantorySettings::CartOptionSetsPath, m_plugin);
    m_costController->bindContent(m_plugin.get(), ZNTVantorySettings::CartCostsPath, m_plugin);
    m_shippingController->bindContent(m_plugin.get(), ZNTVantorySettings::CartShippingPath, m_plugin);
    m_blacklistController->bindContent(m_plugin.get(), ZNTVantorySettings::BlacklistPath, m_plugin);
    // The key paths begin with "selection", so a follower is bound to the other controller itself
    // and not to one record of it.
    for (const auto &[follower, root, keyPath] : followers)
        follower->bindContent(root.get(), keyPath, root);

    // The export check boxes: the list controller draws the names of rows not exported in
    // the disabled colour by this column's state.
    Column productExport =
        Column::checkBoxColumn(ZNTVantoryArrayController::ExportColumn, QStringLiteral("exportState"));
    // A product's exportState reaches the check box through this transformer, whereas the option
    // sets below bind exportEnabled directly.
    productExport.transformer =
        transformerNamed(QStringLiteral("ZNTVantoryProductEnabledStringValueTransformer"));
    productExport.width = 28;
    // The export column has to stay first, here and in the option set table, because
    // exportButtonCell installs its delegate on column 0.
    attach(ui.productTableView, m_productController,
           {productExport, Column(QStringLiteral("productName"), QStringLiteral("name"), tr("Product"))});
    // This delegate replaces the default one of the column, so it is installed after attach has
    // given the table its model.
    m_productExportEnabledButtonCell = exportButtonCell(ui.productTableView);
    Column sku(QStringLiteral("versionSKU"), QStringLiteral("SKU"), tr("SKU"));
    sku.editable = false; // edited in the field below, which keeps SKUs unique
    attach(
        ui.versionTableView, m_versionController,
        {Column(QStringLiteral("versionName"), QStringLiteral("name"), tr("Version")), sku,
         numberColumn(QStringLiteral("versionPrice"), QStringLiteral("price"), tr("Price"), Style::Decimal),
         numberColumn(QStringLiteral("versionQuantity"), QStringLiteral("quantity"), tr("Quantity"),
                      Style::Integer)});
    // Addresses are edited through the address picker, which checks them.
    Column resourceType(QStringLiteral("resourceType"), QStringLiteral("identifier"));
    // The column reads the resource's identifier, and the transformer turns it into what the
    // narrow cell shows.
    resourceType.transformer =
        transformerNamed(QStringLiteral("ZNTVantoryResourceIdentifierTypeValueTransformer"));
    resourceType.width = 32;
    Column resourcePath(QStringLiteral("resourcePath"), QStringLiteral("path"), tr("Image"));
    // Double-clicking a row opens the picker instead, through the connection at the end of this
    // method.
    resourcePath.editable = false;
    ArrayControllerModel *resources =
        attach(ui.resourceTableView, m_resourceController, {resourceType, resourcePath});
    // This table takes a second drag type besides moved rows, which is why attach's result is kept
    // here and nowhere else.
    resources->registerForDraggedTypes({kZNTVTMovedRowsType, QStringLiteral("RWDragFlavorPagesSourceList")});
    // The left-hand keys are fixed and must not be translated or renamed alone, since they are
    // what an option's type holds.
    const QList<Column::Choice> optionTypes = {{QStringLiteral("checkbox"), tr("Check boxes")},
                                               {QStringLiteral("select"), tr("Pop-up menu")},
                                               {QStringLiteral("radio"), tr("Radio buttons")},
                                               {QStringLiteral("number"), tr("Number")},
                                               {QStringLiteral("date"), tr("Date")}};
    // Used for the options of a product, the options of an option set and the option picker, so a
    // change here shows in all three tables.
    const QList<Column> optionColumns = {
        Column(QStringLiteral("optionName"), QStringLiteral("name"), tr("Option")),
        choiceColumn(QStringLiteral("optionType"), QStringLiteral("type"), tr("Shown as"), optionTypes)};
    attach(ui.productOptionTableView, m_productOptionController, optionColumns);
    Column setExport =
        Column::checkBoxColumn(ZNTVantoryArrayController::ExportColumn, QStringLiteral("exportEnabled"));
    setExport.width = 28;
    attach(ui.optionSetTableView, m_optionSetController,
           {setExport, Column(QStringLiteral("optionSetName"), QStringLiteral("name"), tr("Option Set"))});
    m_optionSetExportEnabledButtonCell = exportButtonCell(ui.optionSetTableView);
    attach(ui.optionSetOptionTableView, m_optionSetOptionController, optionColumns);
    // Both step tables get this one list and with it the same two formatter objects, so a change
    // to a formatter affects cost steps and shipping steps alike.
    const QList<Column> stepColumns = {
        numberColumn(QStringLiteral("stepValue"), QStringLiteral("value"), tr("From"), Style::Automatic),
        numberColumn(QStringLiteral("stepPrice"), QStringLiteral("price"), tr("Price"), Style::Decimal)};
    // A cost's price is read together with this mode: 5 means an amount of 5 under "fixed" and 5
    // percent under "percent".
    const QList<Column::Choice> modes = {{QStringLiteral("fixed"), tr("Fixed amount")},
                                         {QStringLiteral("percent"), tr("Percentage")}};
    Column costPrice =
        numberColumn(QStringLiteral("costPrice"), QStringLiteral("price"), tr("Price"), Style::Decimal);
    Column costName(QStringLiteral("costName"), QStringLiteral("name"), tr("Cost"));
    costName.width = 260;
    // The name comes first and the mode last, so the mode column is the one that attach lets
    // stretch, while the name keeps its width of 260.
    attach(ui.costTableView, m_costController,
           {costName, costPrice,
            choiceColumn(QStringLiteral("costMode"), QStringLiteral("mode"), tr("As"), modes)},
           false);
    attach(ui.costStepTableView, m_costStepController, stepColumns, false);
    attach(ui.shippingTableView, m_shippingController,
           {Column(QStringLiteral("shippingName"), QStringLiteral("name"), tr("Shipping"))}, false);
    attach(ui.shippingStepTableView, m_shippingStepController, stepColumns, false);
    // The shop's back end blocks buyers by e-mail address.
    Column blacklistValue(QStringLiteral("blacklistValue"), QStringLiteral("value"), tr("Value"));
    // This is the middle column, so the width holds; the notes after it take up the remaining
    // space.
    blacklistValue.width = 260;
    attach(ui.blacklistTableView, m_blacklistController,
           {choiceColumn(QStringLiteral("blacklistType"), QStringLiteral("type"), tr("Type"),
                         {{QStringLiteral("email"), tr("E-mail address")}}),
            blacklistValue, Column(QStringLiteral("blacklistNotes"), QStringLiteral("notes"), tr("Notes"))},
           false);
    // The option picker's lists.
    attach(ui.optionPickerOptionTableView, m_optionPickerOptionController, optionColumns);
    // Price and weight both use the Decimal style, unlike a step's value, which uses Automatic.
    attach(ui.optionPickerValueTableView, m_optionPickerValueController,
           {Column(QStringLiteral("valueName"), QStringLiteral("value"), tr("Value")),
            numberColumn(QStringLiteral("valuePrice"), QStringLiteral("price"), tr("Price"), Style::Decimal),
            numberColumn(QStringLiteral("valueWeight"), QStringLiteral("weight"), tr("Weight"),
                         Style::Decimal)});

    // The clicked index is dropped, so showOptionPicker is not told which table or row was
    // clicked. Both option tables lead to the same call.
    connect(ui.productOptionTableView, &QAbstractItemView::doubleClicked, this,
            [this] { showOptionPicker(); });
    connect(ui.optionSetOptionTableView, &QAbstractItemView::doubleClicked, this,
            [this] { showOptionPicker(); });
    // Passing this as the context object ends the connection when the controller is destroyed, so
    // the lambda cannot run on a dead editor.
    connect(ui.resourceTableView, &QAbstractItemView::doubleClicked, this, [this] { showURLEditPicker(); });
}

ZNTVantoryButtonCell *ZNTVantoryContentViewController::exportButtonCell(QTableView *table)
{
    // The export check box tells the page and redraws the table, whose names change colour.
    auto *cell = new ZNTVantoryButtonCell(table);
    // The plug-in and the table are set before the cell becomes a delegate, so it has both by the
    // time the table first uses it.
    cell->setParentPlugin(m_plugin);
    cell->setParentTableView(table);
    // A view does not take ownership of its delegate; the cell was created with the table as its
    // constructor argument. Column 0 is the export column in both tables that use this.
    table->setItemDelegateForColumn(0, cell);
    return cell;
}

// Binds the forms first and then completes what their bindings need: the formatters get the
// plug-in, the country picker its target and the image pop-up its items. The later steps look up
// bindings by widget, so they cannot move ahead of bindForm.
void ZNTVantoryContentViewController::bindRecordEditors()
{
    Ui::ZNTVantoryContentView &ui = *m_ui;
    // Gives controllers and plug-in one pointer type for the list below, while the cast pointer
    // still shares ownership of the object.
    const auto observable = [](const ZNTVantoryArrayControllerPtr &controller) {
        return std::static_pointer_cast<Observable>(controller);
    };
    // Each record editor's bindings are declared in the interface file, bound to its list.
    const QList<std::pair<QWidget *, std::shared_ptr<Observable>>> forms = {
        {ui.productDetails, observable(m_productController)},
        {ui.productDescriptionTab, observable(m_productController)},
        {ui.productResourcesTab, observable(m_resourceController)},
        {ui.versionDetails, observable(m_versionController)},
        {ui.optionSetDetails, observable(m_optionSetController)},
        {ui.costDetails, observable(m_costController)},
        {ui.shippingDetails, observable(m_shippingController)},
        {ui.optionPickerOptionDetails, observable(m_optionPickerOptionController)},
        {ui.headerFooter, std::static_pointer_cast<Observable>(m_plugin)},
        {ui.customizer, std::static_pointer_cast<Observable>(m_plugin)}};
    for (const auto &[form, root] : forms)
        Binding::bindForm(form, root);

    // The unique-SKU and coupon formatters ask the page.
    for (QWidget *field :
         {static_cast<QWidget *>(ui.SKUTextField), static_cast<QWidget *>(ui.couponCodeTextField)}) {
        const Binding *binding = Binding::bindingFor(field);
        // A field without a binding gives null, and dynamic_cast on null gives null again, so both
        // branches are passed over.
        Formatter *formatter = binding ? binding->formatter() : nullptr;
        // The formatter's real type decides which setParentPlugin is called, so the loop does not
        // depend on which field holds which formatter.
        if (auto *sku = dynamic_cast<ZNTVantoryUniqueSKUFormatter *>(formatter))
            sku->setParentPlugin(m_plugin);
        else if (auto *coupon = dynamic_cast<ZNTVantoryUniqueCouponCodeFormatter *>(formatter))
            coupon->setParentPlugin(m_plugin);
    }

    // The shipping countries' picker writes into the selected method.
    ui.shippingPickerEditButton->setParentPlugin(m_plugin);
    // The button needs the field that shows the countries, the list whose selected record it edits
    // and the key it saves under.
    ui.shippingPickerEditButton->setTokenField(ui.shippingCountryTokenField);
    ui.shippingPickerEditButton->setParentArrayController(m_shippingController);
    ui.shippingPickerEditButton->setSavingKey(QStringLiteral("countries"));

    // Both signals are followed so that the pop-up is rebuilt when the arranged images change and
    // also when another content takes their place.
    connect(m_resourceController.get(), &ArrayController::arrangedObjectsChanged, this,
            [this] { fillImagePopUp(); });
    connect(m_resourceController.get(), &ArrayController::contentReplaced, this,
            [this] { fillImagePopUp(); });
    // Covers images that were in the controller before the two connections were made.
    fillImagePopUp();
}

// Rebuilds the pop-up from the arranged resources: "None" first, then one item for each distinct
// path. It runs on each change of the list, so it starts from an empty pop-up and keeps nothing of
// the old items.
void ZNTVantoryContentViewController::fillImagePopUp()
{
    PopUpButton *popUp = m_ui ? m_ui->versionImagePopUp : nullptr;
    if (!popUp)
        return;
    // The items change under the binding: it shows the stored image again afterwards.
    const QSignalBlocker blocker(popUp);
    popUp->clear();
    // The objects are held in a property of their own, which is emptied along with the items so
    // that both start level.
    popUp->setProperty("itemObjects", QStringList());
    // "None" carries an empty string as its object, which no image can share because empty paths
    // are skipped below.
    popUp->addItemWithObject(tr("None"), QString());
    // Held here: a controller without content answers a new array, gone after the loop's
    // first line otherwise.
    const ArrayPtr images = m_resourceController->arrangedObjects();
    for (const Value &entry : *images) {
        // An entry that is not a dictionary yields an empty path and is left out like one without
        // a path.
        const QString path =
            entry.toDictionary() ? entry.toDictionary()->string(QStringLiteral("path")) : QString();
        // Duplicates are judged by path, not by title: "a/logo.png" listed twice gives one item,
        // while "a/logo.png" and "b/logo.png" give two, both titled "logo.png". A path ending in a
        // slash has no file name and is shown whole.
        if (!path.isEmpty() && popUp->indexOfObject(path) < 0)
            popUp->addItemWithObject(QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName(),
                                     path);
    }
    // The signal blocker lives until the method returns, so showing the stored image here emits no
    // signal from the pop-up either.
    if (Binding *binding = Binding::bindingFor(popUp))
        binding->updateTarget();
}
