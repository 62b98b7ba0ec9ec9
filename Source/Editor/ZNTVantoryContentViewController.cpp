/*
 * Builds the editor page and joins its lists, settings, sheets and buttons to the plug-in.
 * initWithRepresentedObject tests the document and picks the full editor or the warning view;
 * view() creates the widgets on its first call and runs awakeFromNib. The order there matters:
 * list controllers come first, then the settings tree, then the steps that read them. The pickers
 * share the product and resource controllers through m_pickerContext, and sheets are opened by
 * name through openSheet. With the warning view m_ui and the pickers stay empty, which is why many
 * methods test them.
 */
#include "ZNTVantoryContentViewController.h"

#include "ZNTVantoryJSON2GUI.h"
#include "ZNTVantoryLinkPicker.h"
#include "ZNTVantoryPickerControllerContext.h"
#include "ZNTVantoryResourcePicker.h"
#include "ZNTVantoryResourceTableView.h"
#include "ZNTVantorySheetOpeners.h"
#include "ZNTVantoryTabView.h"
#include "ZNTVantoryTabViewItem.h"
#include "ZNTVantoryURLPicker.h"

#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/Outline/ZNTVantoryCountryHandler.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryCatalogue.h"
#include "Source/ZNTVantoryMigration.h"
#include "Source/ZNTVantorySettings.h"

#include "Host/RWDocument.h"
#include "Host/Views/RWMarkdownView.h"
#include "Host/Views/RWStyledTextView.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Log.h"
#include "Platform/NotificationCenter.h"
#include "Platform/Widgets/Binding.h"
#include "Platform/Widgets/NibLoading.h"
#include "Platform/Widgets/Sheet.h"

#include "ui_ZNTVantoryContentView.h"
#include "ui_ZNTVantoryInstanceWarningView.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStringDecoder>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Creates `key` in `dictionary` as an empty dictionary when missing; answers it.
DictionaryPtr ensureDictionary(const DictionaryPtr &dictionary, const QString &key)
{
    // The new child is put into the tree and the same object is handed back, so what callers add
    // to it lands in the settings.
    DictionaryPtr child = dictionary->dictionary(key);
    if (!child) {
        child = Dictionary::create();
        dictionary->setValue(child, key);
    }
    return child;
}

void ensureArray(const DictionaryPtr &dictionary, const QString &key)
{
    // A list that exists is left alone, so running this at each load does not empty it.
    if (!dictionary->array(key))
        dictionary->setValue(Array::create(), key);
}

// Null when the document has no pages controller or its content is no list; testValidity then has
// nothing to count.
ArrayPtr pagesOf(const RWDocument &document)
{
    const ObjectPtr pagesController = document.value(QStringLiteral("pagesController")).toObject();
    return pagesController ? pagesController->value(QStringLiteral("_content")).toArray() : nullptr;
}

} // namespace

std::shared_ptr<ZNTVantoryContentViewController>
ZNTVantoryContentViewController::initWithRepresentedObject(const std::shared_ptr<ZNTVantory> &plugin,
                                                           bool forceValid)
{
    if (!plugin)
        return nullptr;
    // With forceValid the count is skipped and the plug-in's flag keeps the value it had; it is
    // not set to valid here.
    if (!forceValid)
        testValidity(*plugin);
    // The interface file is chosen once, from the flag as it stands now; a later change of the
    // flag does not swap the view.
    return std::make_shared<ZNTVantoryContentViewController>(
        plugin, plugin->isValidInstance() ? ContentViewNibName : WarningViewNibName);
}

void ZNTVantoryContentViewController::testValidity(ZNTVantory &plugin)
{
    // Set first, so that a document or page list that cannot be read leaves the plug-in valid.
    plugin.setIsValidInstance(true);
    const RWDocumentPtr document = RWDocumentForPlugin(plugin);
    const ArrayPtr pages = document ? pagesOf(*document) : nullptr;
    if (!pages)
        return;
    int shopPages = 0;
    for (const Value &page : *pages) {
        const ObjectPtr object = page.toObject();
        if (!object || !object->value(QStringLiteral("_plugin")).toObject<ZNTVantory>())
            continue;
        // One shop page passes; the second makes the document invalid and ends the search, as
        // further pages cannot change the answer.
        if (++shopPages == 2) {
            plugin.setIsValidInstance(false);
            break;
        }
    }
}

// No widget is made here. Until view() has run m_ui is empty, so selectTab answers false and
// selectedTabIdentifier an empty string.
ZNTVantoryContentViewController::ZNTVantoryContentViewController(std::shared_ptr<ZNTVantory> plugin,
                                                                 QString nibName)
    : m_plugin(std::move(plugin))
    , m_nibName(std::move(nibName))
{}

ZNTVantoryContentViewController::~ZNTVantoryContentViewController()
{
    // Observing ends before anything is taken down, so no notification reaches a half-destroyed
    // controller.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The tables' models refer to the controllers; the view goes first.
    delete m_view.data();
    // Deleting a null pointer does nothing, so a panel that was never made needs no test.
    delete m_countryPanelHandler.data();
}

QWidget *ZNTVantoryContentViewController::view()
{
    if (m_view)
        return m_view;
    // m_view empties when the widget is deleted, but the form objects remain and show that a view
    // was built. Null is then returned, as a second build would set up controllers and sheets
    // again.
    if (m_ui || m_warningUi)
        return nullptr; // the host deleted the view
    auto *widget = new QWidget;
    // Stored before awakeFromNib runs, since makeSheets uses m_view as the parent of the sheets.
    m_view = widget;
    if (m_nibName == ContentViewNibName) {
        m_ui = std::make_unique<Ui::ZNTVantoryContentView>();
        m_ui->setupUi(widget);
    } else {
        m_warningUi = std::make_unique<Ui::ZNTVantoryInstanceWarningView>();
        m_warningUi->setupUi(widget);
    }
    // The controller's own set-up goes first, so the lists are bound before the widgets are woken.
    awakeFromNib();
    NibLoading::awakeFromNib(widget);
    return widget;
}

// Names the same controllers as makeListControllers. A new one has to be added in both places:
// left out here, it gets no plug-in from awakeFromNib and its edits signal nothing. Before
// makeListControllers has run, the entries are null.
QList<ZNTVantoryArrayControllerPtr> ZNTVantoryContentViewController::listControllers() const
{
    return {m_optionPickerOptionController, m_optionPickerValueController, m_productController,
            m_resourceController,           m_versionController,           m_productOptionController,
            m_optionSetController,          m_optionSetOptionController,   m_costController,
            m_costStepController,           m_shippingController,          m_shippingStepController,
            m_blacklistController};
}

void ZNTVantoryContentViewController::awakeFromNib()
{
    // Everything below uses the full editor's widgets through m_ui, so the warning view must stop
    // here.
    if (!m_plugin->isValidInstance() || !m_ui) {
        Log::write(QStringLiteral("Vantory: trying to instantiate multiple copies for a single document."));
        return;
    }
    makeListControllers();
    for (const ZNTVantoryArrayControllerPtr &controller : listControllers())
        controller->setParentPlugin(m_plugin);

    const QString welcome =
        ZNTVantory::bundle().pathForResource(QStringLiteral("VantoryProWelcome"), QStringLiteral("html"));
    QFile welcomeFile(welcome);
    // A missing or unreadable welcome page is passed over, and the text view keeps what the form
    // gave it.
    if (!welcome.isEmpty() && welcomeFile.open(QIODevice::ReadOnly))
        m_ui->welcomeTextView->setHtml(QString::fromUtf8(welcomeFile.readAll()));

    // Runs ahead of the panel builds and the bindings, so the branches and lists it creates are
    // there when those steps start.
    completeAndMigrateSettingsTree();
    queuePanelBuilds();
    bindListsToTables();
    bindRecordEditors();
    connectTextEditors();
    queueCountryPanel();
    makeSheets();
    // Comes after makeListControllers, because the remove buttons take pointers to the controllers
    // as they are at this moment.
    connectActions();
    connectNewsTab();
}

void ZNTVantoryContentViewController::makeListControllers()
{
    // The loop walks the addresses of the members, so each member receives a controller of its
    // own; a list of plain pointers would fill copies and leave the members null.
    for (ZNTVantoryArrayControllerPtr *controller :
         {&m_optionPickerOptionController, &m_optionPickerValueController, &m_productController,
          &m_resourceController, &m_versionController, &m_productOptionController, &m_optionSetController,
          &m_optionSetOptionController, &m_costController, &m_costStepController, &m_shippingController,
          &m_shippingStepController, &m_blacklistController})
        *controller = std::make_shared<ZNTVantoryArrayController>();
    // Made after the loop, since the context is given the two controllers themselves and would
    // otherwise receive null pointers.
    m_pickerContext =
        std::make_shared<ZNTVantoryPickerControllerContext>(m_productController, m_resourceController);
}

// Both the settings tree and the panel builds walk this list, so a panel that is built has its
// branch. m_ui must exist.
QList<std::pair<QString, QWidget *>> ZNTVantoryContentViewController::generatedPanels() const
{
    // A panel without its description file or view is neither created nor built.
    QList<std::pair<QString, QWidget *>> panels;
    for (const auto &[name, view] :
         {std::pair<QString, QWidget *>{ZNTVantorySettings::Localization, m_ui->localizationView},
          {ZNTVantorySettings::Settings, m_ui->settingsView},
          {ZNTVantorySettings::Payment, m_ui->paymentView}}) {
        if (view && !ZNTVantoryJSON2GUI::descriptionPath(name).isEmpty())
            panels.append({name, view});
    }
    return panels;
}

void ZNTVantoryContentViewController::completeAndMigrateSettingsTree()
{
    // A page without settings gets an empty tree, handed to the plug-in before it is filled, so
    // the later steps work on the plug-in's own tree.
    DictionaryPtr panels = m_plugin->panels();
    if (!panels) {
        panels = Dictionary::create();
        m_plugin->setPanels(panels);
    }
    const DictionaryPtr json = ensureDictionary(panels, ZNTVantorySettings::JSON);
    ensureDictionary(panels, ZNTVantorySettings::PHP);
    const DictionaryPtr rw = ensureDictionary(panels, ZNTVantorySettings::RW);
    for (const auto &[name, view] : generatedPanels())
        ensureDictionary(json, name);
    // The cart has no generated panel and so is not covered by the loop above; its branch is made
    // on its own.
    const DictionaryPtr cart = ensureDictionary(json, ZNTVantorySettings::Cart);
    // Pages of the oldest layouts finish their migration once the branches exist.
    if (m_plugin->openingSaving() && ZNTVantoryMigration::savingVersion(panels) <= 1)
        ZNTVantoryMigration::migrateOnEditorLoad(*m_plugin);
    // Follows the migration, so lists present by then are kept and only missing ones start empty.
    for (const QString &list :
         {ZNTVantorySettings::Costs, ZNTVantorySettings::OptionSets, ZNTVantorySettings::Shipping})
        ensureArray(cart, list);
    for (const QString &key : {ZNTVantorySettings::HeaderEditorType, ZNTVantorySettings::FooterEditorType}) {
        // The test is for the key and not for its value: a stored choice stays whatever it is, and
        // only a page without one starts in Markdown.
        if (!rw->contains(key))
            rw->setValue(ZNTVantoryProduct::Markdown, key);
    }
}

void ZNTVantoryContentViewController::queuePanelBuilds()
{
    // One generator serves all the panels and is held in m_generator, so it outlives this call
    // while the queued builds wait.
    m_generator = ZNTVantoryJSON2GUI::initWithParentPlugin(m_plugin);
    for (const auto &[name, view] : generatedPanels())
        ZNTVantoryJSON2GUI::populatePanelLater(m_generator, view, name);
}

void ZNTVantoryContentViewController::connectTextEditors()
{
    Ui::ZNTVantoryContentView &ui = *m_ui;
    // The styled editors tell the plug-in, their delegate, of each edit themselves.
    for (RWStyledTextView *editor :
         {ui.longDescriptionStyledTextView, ui.headerStyledTextView, ui.footerStyledTextView})
        editor->setDelegate(m_plugin);
    // The element type is spelled out so that the different views are listed by their common base
    // class, which has the textChanged signal.
    for (QPlainTextEdit *editor : std::initializer_list<QPlainTextEdit *>{
             ui.longDescriptionMarkdownView, ui.longDescriptionHTMLView, ui.headerMarkdownView,
             ui.footerMarkdownView, ui.headerHTMLView, ui.footerHTMLView, ui.customizerHTMLView})
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] {
            // Text shown from the model (another selection, a stored HTML) is no edit.
            for (const Binding *binding : Binding::bindingsOf(editor)) {
                // One binding in the middle of an update is enough to ignore the change. Otherwise
                // selecting another product would mark the page changed and write its HTML anew.
                if (binding->isUpdating())
                    return;
            }
            textDidChange(editor);
        });
}

void ZNTVantoryContentViewController::textDidChange(QPlainTextEdit *textView)
{
    // Sent for each connected editor, also for the HTML and customizer views, whose text needs no
    // further work below.
    m_plugin->broadcastPluginChanged();
    if (!m_ui)
        return;
    // Looked up at each edit rather than kept. If the branch is missing, header and footer HTML
    // are not stored, while the product's description still is.
    const DictionaryPtr rw = ZNTVantorySettings::branch(m_plugin->panels(), ZNTVantorySettings::RW);
    if (textView == m_ui->longDescriptionMarkdownView) {
        // Every product that received the Markdown receives its HTML.
        const QString html = m_ui->longDescriptionMarkdownView->htmlString();
        // A new array: held here, so it lasts the loop.
        const ArrayPtr selection = m_productController->selectedObjects();
        for (const Value &selected : *selection)
            if (const auto product = selected.toObject<ZNTVantoryProduct>())
                product->setLongDescriptionHTML(html);
    } else if (textView == m_ui->headerMarkdownView && rw) {
        // Only the HTML made from the Markdown is written here, under a key of its own; the
        // Markdown text itself is not touched.
        rw->setValue(m_ui->headerMarkdownView->htmlString(), ZNTVantorySettings::HeaderHTML);
    } else if (textView == m_ui->footerMarkdownView && rw) {
        rw->setValue(m_ui->footerMarkdownView->htmlString(), ZNTVantorySettings::FooterHTML);
    }
}

void ZNTVantoryContentViewController::makeSheets()
{
    auto makeSheet = [this](const QString &title) {
        // The view is the parent, so the sheets are deleted together with it and need no clean-up
        // in the destructor.
        auto *sheet = new Sheet(m_view);
        sheet->setWindowTitle(title);
        // A layout constructed with a widget installs itself there, so sheet->layout() is ready
        // for the lines below.
        new QVBoxLayout(sheet);
        return sheet;
    };
    auto addButtons = [](Sheet *sheet, std::function<void()> ok) {
        auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
        sheet->layout()->addWidget(box);
        // Ok only runs the given function, which is then responsible for closing the sheet; Cancel
        // ends it directly with 0. The sheet is the context of both connections, so they end with
        // it.
        QObject::connect(box, &QDialogButtonBox::accepted, sheet, std::move(ok));
        QObject::connect(box, &QDialogButtonBox::rejected, sheet, [sheet] { sheet->endSheet(0); });
    };

    // Option picker: the options of the product or option set and the selected option's
    // values, as the interface file lays them out.
    m_optionPickerWindow = makeSheet(tr("Options"));
    // Adding the view to the sheet's layout moves it out of the form. m_ui still points to it, so
    // the connections and bindings of its widgets go on working.
    m_optionPickerWindow->layout()->addWidget(m_ui->optionPickerView);
    m_optionPickerWindow->resize(760, 480);

    m_URLPickerWindow = makeSheet(tr("Address"));
    m_URLPickerTextField = new QLineEdit(m_URLPickerWindow);
    m_URLPickerWindow->layout()->addWidget(m_URLPickerTextField);
    // The lambda calls this controller's method and not the picker, because m_URLPicker is only
    // created further down; it is looked up when the button is pressed.
    addButtons(m_URLPickerWindow, [this] { hideURLPicker(); });

    m_outlinePickerWindow = makeSheet(tr("Site Resources"));
    m_outlinePickerOutlineView = new QTreeView(m_outlinePickerWindow);
    m_outlinePickerWindow->layout()->addWidget(m_outlinePickerOutlineView);
    // Room for the longest country names without scrolling sideways.
    m_outlinePickerWindow->resize(480, 560);
    addButtons(m_outlinePickerWindow, [this] { hideResourcePicker(); });

    // The pickers receive the context as a weak pointer: m_pickerContext here keeps it alive, and
    // a picker that outlasts the controller does not.
    m_resourcePicker =
        ZNTVantoryResourcePicker::create(m_plugin, std::weak_ptr<ZNTVantoryPickerContext>(m_pickerContext));
    // The window and outline view must exist by now, so the pickers are made after the sheets.
    m_resourcePicker->setOutlets(m_outlinePickerWindow, m_outlinePickerOutlineView);
    m_URLPicker =
        ZNTVantoryURLPicker::create(m_plugin, std::weak_ptr<ZNTVantoryPickerContext>(m_pickerContext));
    m_URLPicker->setOutlets(m_URLPickerWindow, m_URLPickerTextField);
    m_linkPicker =
        ZNTVantoryLinkPicker::create(m_plugin, std::weak_ptr<ZNTVantoryPickerContext>(m_pickerContext));
}

void ZNTVantoryContentViewController::connectActions()
{
    Ui::ZNTVantoryContentView &ui = *m_ui;
    using Action = void (ZNTVantoryContentViewController::*)();
    // Each button is paired with a method without arguments. The two buttons for editing options,
    // a product's and an option set's, both lead to showOptionPicker.
    const QList<std::pair<QPushButton *, Action>> actions = {
        {ui.addProductButton, &ZNTVantoryContentViewController::addProduct},
        {ui.duplicateProductButton, &ZNTVantoryContentViewController::duplicateProduct},
        {ui.addVersionButton, &ZNTVantoryContentViewController::addVersion},
        {ui.duplicateVersionButton, &ZNTVantoryContentViewController::duplicateVersion},
        {ui.showResourcePickerButton, &ZNTVantoryContentViewController::showResourcePicker},
        {ui.showURLPickerButton, &ZNTVantoryContentViewController::showURLPicker},
        {ui.showURLEditPickerButton, &ZNTVantoryContentViewController::showURLEditPicker},
        {ui.showLinkPanelButton, &ZNTVantoryContentViewController::showLinkPanel},
        {ui.optionPickerAddOptionButton, &ZNTVantoryContentViewController::optionPickerAddOption},
        {ui.optionPickerDuplicateOptionButton, &ZNTVantoryContentViewController::optionPickerDuplicateOption},
        {ui.optionPickerRemoveOptionButton, &ZNTVantoryContentViewController::optionPickerRemoveOption},
        {ui.optionPickerAddOptionValueButton, &ZNTVantoryContentViewController::optionPickerAddOptionValue},
        {ui.optionPickerDuplicateOptionValueButton,
         &ZNTVantoryContentViewController::optionPickerDuplicateOptionValue},
        {ui.optionPickerRemoveOptionValueButton,
         &ZNTVantoryContentViewController::optionPickerRemoveOptionValue},
        {ui.optionPickerDoneButton, &ZNTVantoryContentViewController::hideOptionPicker},
        {ui.editProductOptionsButton, &ZNTVantoryContentViewController::showOptionPicker},
        {ui.editOptionSetOptionsButton, &ZNTVantoryContentViewController::showOptionPicker},
        {ui.addOptionSetButton, &ZNTVantoryContentViewController::addOptionSet},
        {ui.duplicateOptionSetButton, &ZNTVantoryContentViewController::duplicateOptionSet},
        {ui.addCostButton, &ZNTVantoryContentViewController::addCost},
        {ui.duplicateCostButton, &ZNTVantoryContentViewController::duplicateCost},
        {ui.addCostStepButton, &ZNTVantoryContentViewController::addCostStep},
        {ui.addShippingButton, &ZNTVantoryContentViewController::addShipping},
        {ui.duplicateShippingButton, &ZNTVantoryContentViewController::duplicateShipping},
        {ui.addShippingStepButton, &ZNTVantoryContentViewController::addShippingStep},
        {ui.addBlacklistEntryButton, &ZNTVantoryContentViewController::addBlacklistEntry},
        {ui.togglePluginSettingsButton, &ZNTVantoryContentViewController::togglePluginSettings},
        {ui.loadCSSButton, &ZNTVantoryContentViewController::loadCSS},
        {ui.showCustomizerButton, &ZNTVantoryContentViewController::showCustomizer},
        {ui.showCSVExportWindowButton, &ZNTVantoryContentViewController::showCSVExportWindow},
        {ui.showManualSendButton, &ZNTVantoryContentViewController::showManualSend},
        {ui.showDigitalDeliveryButton, &ZNTVantoryContentViewController::showDigitalDelivery}};
    // The methods take no argument, so the checked state that clicked carries is dropped.
    for (const auto &[button, action] : actions)
        connect(button, &QPushButton::clicked, this, action);
    // The import button opens the import menu; each item starts one source by its tag.
    auto *importMenu = new QMenu(ui.showImportWindowButton);
    // The number is the tag handed on to the opener: the CSV item passes 10, the next 20 and the
    // last 30. The texts are keys into the bundle's localized strings, not the titles themselves.
    const QList<std::pair<QString, int>> importItems = {{QStringLiteral("ImportMenuCSVFile"), 10},
                                                        {QStringLiteral("ImportMenuTessaro"), 20},
                                                        {QStringLiteral("ImportMenuLegacy"), 30}};
    for (const auto &[key, tag] : importItems) {
        // A structured binding cannot be captured by a lambda in C++17, so the tag is copied to a
        // plain variable first.
        const int itemTag = tag;
        connect(importMenu->addAction(ZNTVantory::bundle().localizedString(key)), &QAction::triggered, this,
                [this, itemTag] { showImportWindowWithTag(itemTag); });
    }
    // A push button with a menu opens it when pressed, so this button needs no entry in the action
    // list above.
    ui.showImportWindowButton->setMenu(importMenu);
    // Removal needs no method of this class: the controller's remove() does nothing without a
    // selection and otherwise signals the change itself.
    const QList<std::pair<QPushButton *, ZNTVantoryArrayControllerPtr>> removers = {
        {ui.removeProductButton, m_productController},
        {ui.removeVersionButton, m_versionController},
        {ui.removeResourceButton, m_resourceController},
        {ui.removeOptionSetButton, m_optionSetController},
        {ui.removeCostButton, m_costController},
        {ui.removeCostStepButton, m_costStepController},
        {ui.removeShippingButton, m_shippingController},
        {ui.removeShippingStepButton, m_shippingStepController},
        {ui.removeBlacklistEntryButton, m_blacklistController}};
    for (const auto &[button, controller] : removers) {
        // Held weakly, so a button's connection does not keep a list controller alive; once the
        // controller is gone, the click does nothing.
        std::weak_ptr<ZNTVantoryArrayController> weak = controller;
        connect(button, &QPushButton::clicked, this, [weak] {
            if (const auto c = weak.lock())
                c->remove();
        });
    }
}

QString ZNTVantoryContentViewController::selectedTabIdentifier() const
{
    if (!m_ui)
        return {};
    const ZNTVantoryTabViewItem *item = m_ui->panelTabView->itemForView(m_ui->panelTabView->currentWidget());
    // A tab without an item of its own is named by its widget's object name.
    return item ? item->identifier() : m_ui->panelTabView->currentWidget()->objectName();
}

// Searches by the object names of the tab widgets. An unknown name leaves the current tab as it is
// and answers false, as does the warning view.
bool ZNTVantoryContentViewController::selectTab(const QString &identifier)
{
    if (!m_ui)
        return false;
    for (int i = 0; i < m_ui->panelTabView->count(); ++i) {
        if (m_ui->panelTabView->widget(i)->objectName() == identifier) {
            m_ui->panelTabView->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Asks the context the pickers use, so both see the same product. Null until awakeFromNib has made
// the context.
ZNTVantoryProductPtr ZNTVantoryContentViewController::selectedProduct() const
{
    return m_pickerContext ? m_pickerContext->selectedProduct() : nullptr;
}

DictionaryPtr ZNTVantoryContentViewController::selectedResourceEntry() const
{
    return m_pickerContext ? m_pickerContext->selectedResourceEntry() : nullptr;
}

// The change goes through the context and so reaches the same resource list the pickers work on;
// without a context the call is dropped.
void ZNTVantoryContentViewController::addResourceEntry(const DictionaryPtr &entry)
{
    if (m_pickerContext)
        m_pickerContext->addResourceEntry(entry);
}

void ZNTVantoryContentViewController::removeResourceEntry(const DictionaryPtr &entry)
{
    if (m_pickerContext)
        m_pickerContext->removeResourceEntry(entry);
}

// The pickers are made in makeSheets, so before that, or with the warning view, this and the
// similar methods below do nothing.
void ZNTVantoryContentViewController::showResourcePicker()
{
    if (m_resourcePicker)
        m_resourcePicker->showResourcePicker();
}

void ZNTVantoryContentViewController::hideResourcePicker()
{
    if (m_resourcePicker)
        m_resourcePicker->hideResourcePicker();
}

void ZNTVantoryContentViewController::showURLPicker()
{
    if (m_URLPicker)
        m_URLPicker->showURLPicker();
}

// Uses the same picker, and so the same sheet and text field, as showURLPicker; only the picker's
// method differs.
void ZNTVantoryContentViewController::showURLEditPicker()
{
    if (m_URLPicker)
        m_URLPicker->showURLEditPicker();
}

// The Ok button of the address sheet ends here too, so closing it from code and from the button
// takes one path.
void ZNTVantoryContentViewController::hideURLPicker()
{
    if (m_URLPicker)
        m_URLPicker->hideURLPicker();
}

// Unlike the other two pickers, the link picker was given no sheet in makeSheets, only the plug-in
// and the context.
void ZNTVantoryContentViewController::showLinkPanel()
{
    if (m_linkPicker)
        m_linkPicker->showLinkPanel();
}

// Openers are found by name, which keeps this class free of the sheets' own code. An unknown name
// is logged and nothing opens.
void ZNTVantoryContentViewController::openSheet(const QString &name, int tag)
{
    if (const ZNTVantorySheetOpeners::Opener opener = ZNTVantorySheetOpeners::opener(name)) {
        // The tag is valid only while the opener runs: the menu item with tag 30 sets 30, the
        // opener is called, and then it is 0 again. An opener that goes on working later must read
        // it beforehand.
        m_senderTag = tag;
        opener(*this);
        m_senderTag = 0;
    } else
        Log::write(QStringLiteral("Vantory: no sheet for %1").arg(name));
}

void ZNTVantoryContentViewController::showImportWindow()
{
    openSheet(ZNTVantorySheetOpeners::ShowImportWindow);
}

// Reached from the import menu with that item's tag, so one opener can serve all the import
// sources.
void ZNTVantoryContentViewController::showImportWindowWithTag(int tag)
{
    openSheet(ZNTVantorySheetOpeners::ShowImportWindow, tag);
}

// Like the methods after it, this only names the sheet; a missing opener is handled in openSheet.
void ZNTVantoryContentViewController::showDigitalDelivery()
{
    openSheet(ZNTVantorySheetOpeners::ShowDigitalDelivery);
}

void ZNTVantoryContentViewController::showManualSend()
{
    openSheet(ZNTVantorySheetOpeners::ShowManualSend);
}

void ZNTVantoryContentViewController::showCustomizer()
{
    openSheet(ZNTVantorySheetOpeners::ShowCustomizer);
}
