// The editor's actions: adding and duplicating records through the list controllers, the
// option picker, the page inspector, loading CSS, the CSV export and the sheet openers.

#include "ContentViewFixture.h"

#include "Source/Editor/ZNTVantorySheetOpeners.h"
#include "Source/ZNTVantoryCatalogue.h"

#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Log.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/ArrayControllerModel.h"
#include "tests/common/TestSupport.h"

#include "ui_ZNTVantoryContentView.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>

using namespace ContentViewFixture;

namespace {

using Action = void (ZNTVantoryContentViewController::*)();

class EditorActions : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        editor = openShop();
        ASSERT_TRUE(editor && editor->isEditorLoaded());
        PanelPresenter::install(panels);
    }

    void TearDown() override
    {
        PanelPresenter::install({});
        Fixture::TearDown();
    }

    // Runs the action with its panel answered by `returnCode` and `path`.
    void answerPanel(Action action, int returnCode, const QString &path)
    {
        panels->answerNext(returnCode, {path});
        (editor.get()->*action)();
    }

    DictionaryPtr first(const ZNTVantoryArrayControllerPtr &controller) const
    {
        return controller->count() > 0 ? controller->objectAt(0).toDictionary() : nullptr;
    }

    // A file in the test's output folder with these bytes.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(TestSupport::outputDirectory()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    std::shared_ptr<ZNTVantoryContentViewController> editor;
    std::shared_ptr<ScriptedPanelPresenter> panels = std::make_shared<ScriptedPanelPresenter>();
};
using ControllerOf = ZNTVantoryArrayControllerPtr (ZNTVantoryContentViewController::*)() const;

} // namespace

TEST_F(EditorActions, EachAddAndDuplicateAddsOneRecordToItsListAndMarksThePageChanged)
{
    using C = ZNTVantoryContentViewController;
    struct Case {
        const char *name;
        Action action;
        ControllerOf list;
        // Makes the selection the action works on.
        Action prepare = nullptr;
    };
    const Case cases[] = {
        {"addProduct", &C::addProduct, &C::productController},
        {"duplicateProduct", &C::duplicateProduct, &C::productController, &C::addProduct},
        {"addVersion", &C::addVersion, &C::versionController, &C::addProduct},
        {"duplicateVersion", &C::duplicateVersion, &C::versionController, &C::addProduct},
        {"addOptionSet", &C::addOptionSet, &C::optionSetController},
        {"duplicateOptionSet", &C::duplicateOptionSet, &C::optionSetController, &C::addOptionSet},
        {"addShipping", &C::addShipping, &C::shippingController},
        {"duplicateShipping", &C::duplicateShipping, &C::shippingController, &C::addShipping},
        {"addShippingStep", &C::addShippingStep, &C::shippingStepController, &C::addShipping},
        {"addCost", &C::addCost, &C::costController},
        {"duplicateCost", &C::duplicateCost, &C::costController, &C::addCost},
        {"addCostStep", &C::addCostStep, &C::costStepController, &C::addCost},
        {"addBlacklistEntry", &C::addBlacklistEntry, &C::blacklistController},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            (editor.get()->*c.prepare)();
        const ZNTVantoryArrayControllerPtr list = (editor.get()->*c.list)();
        const int rows = list->count();
        const int before = changes();
        (editor.get()->*c.action)();
        EXPECT_EQ(list->count(), rows + 1);
        EXPECT_EQ(changes(), before + 1);
    }
    // The lists are the model's (some cases first added the record they copy).
    EXPECT_EQ(plugin->products()->count(), 5);
    EXPECT_EQ(plugin->panels()->valueForKeyPath("JSON.cart.optionSets").toArray()->count(), 3);
    EXPECT_EQ(plugin->panels()->valueForKeyPath("JSON.cart.costs").toArray()->count(), 4);
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.blacklist").toArray()->count(), 1);
    // The step went to the selected shipping method, the one added last.
    const ArrayPtr shipping = plugin->panels()->valueForKeyPath("JSON.cart.shipping").toArray();
    ASSERT_EQ(shipping->count(), 4);
    EXPECT_EQ(shipping->at(3).toDictionary()->array("steps")->count(), 1);
    EXPECT_EQ(shipping->at(2).toDictionary()->array("steps")->count(), 0);
}

TEST_F(EditorActions, WithoutASelectionDuplicatesAndStepsDoNothing)
{
    using C = ZNTVantoryContentViewController;
    const Action actions[] = {&C::duplicateProduct,
                              &C::addVersion,
                              &C::duplicateVersion,
                              &C::duplicateOptionSet,
                              &C::duplicateShipping,
                              &C::addShippingStep,
                              &C::duplicateCost,
                              &C::addCostStep,
                              &C::optionPickerDuplicateOption,
                              &C::optionPickerAddOptionValue,
                              &C::optionPickerDuplicateOptionValue};
    const QByteArray before = KeyedArchiver::archivedData(Value(plugin->panels()));
    for (const Action action : actions)
        (editor.get()->*action)();
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(plugin->products()->count(), 0);
    EXPECT_EQ(KeyedArchiver::archivedData(Value(plugin->panels())), before);
}

TEST_F(EditorActions, AddsThatAddNothingAndUnchangedCellsSignalNothing)
{
    editor->addProduct();
    editor->addProduct();
    editor->addShipping();
    editor->addShipping();
    editor->addCost();
    editor->addCost();
    const auto rows = [this](const ZNTVantoryArrayControllerPtr &list) { return list->count(); };
    // Several records selected: their lists cannot take one new record.
    editor->productController()->setSelectionIndexes({0, 1});
    editor->shippingController()->setSelectionIndexes({0, 1});
    editor->costController()->setSelectionIndexes({0, 1});
    const int before = changes();
    editor->addVersion();
    editor->addShippingStep();
    editor->addCostStep();
    EXPECT_EQ(changes(), before);
    for (const Value &product : *plugin->products())
        EXPECT_EQ(product.toObject<ZNTVantoryProduct>()->versions()->count(), 1);
    EXPECT_EQ(rows(editor->shippingStepController()), 0);

    // A cell committed with the value it holds, and Remove with nothing selected.
    editor->productController()->setSelectionIndex(0);
    auto *versions = qobject_cast<ArrayControllerModel *>(editor->ui()->versionTableView->model());
    ASSERT_TRUE(versions);
    const QModelIndex name = versions->index(0, 0);
    const QModelIndex price = versions->index(0, 2);
    EXPECT_TRUE(versions->setData(name, name.data(Qt::EditRole)));
    EXPECT_TRUE(versions->setData(price, price.data(Qt::EditRole)));
    editor->blacklistController()->remove();
    EXPECT_EQ(changes(), before);
    // A real edit of a cell is stored with its kind and signals once.
    EXPECT_TRUE(versions->setData(price, "2,5"));
    EXPECT_EQ(changes(), before + 1);
    const Value stored =
        plugin->products()->at(0).toObject<ZNTVantoryProduct>()->versions()->at(0).toDictionary()->value(
            "price");
    EXPECT_EQ(stored, Value(2.5));
    EXPECT_EQ(stored.type(), Value::Type::Double);
    // Text that is no number is refused by the cell.
    EXPECT_FALSE(versions->setData(price, "cheap"));
    EXPECT_EQ(changes(), before + 1);
}

TEST_F(EditorActions, TheOptionPickerRemovesOptionsAndValues)
{
    editor->addProduct();
    const auto product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    editor->selectTab("products");
    editor->showOptionPicker();
    editor->optionPickerAddOption();
    editor->optionPickerAddOption();
    editor->optionPickerOptionController()->setSelectionIndex(0);
    editor->optionPickerAddOptionValue();
    editor->optionPickerAddOptionValue();
    const DictionaryPtr first = product->options()->at(0).toDictionary();
    ASSERT_EQ(first->array("values")->count(), 2);

    int before = changes();
    editor->optionPickerValueController()->setSelectionIndex(1);
    editor->optionPickerRemoveOptionValue();
    EXPECT_EQ(first->array("values")->count(), 1);
    EXPECT_EQ(changes(), before + 1);

    before = changes();
    editor->optionPickerRemoveOption();
    editor->hideOptionPicker();
    ASSERT_EQ(product->options()->count(), 1);
    EXPECT_NE(product->options()->at(0).toDictionary(), first);
    EXPECT_EQ(changes(), before + 1);
}

TEST_F(EditorActions, DuplicatesGetNewIdsAndUnusedSKUs)
{
    editor->addProduct();
    const auto product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    const QString sku = product->versions()->at(0).toDictionary()->string("SKU");
    editor->duplicateProduct();
    const auto copy = plugin->products()->at(1).toObject<ZNTVantoryProduct>();
    ASSERT_TRUE(copy && copy != product);
    EXPECT_NE(copy->value("id").toInt(), product->value("id").toInt());
    EXPECT_NE(copy->versions()->at(0).toDictionary()->string("SKU"), sku);
    EXPECT_EQ(product->versions()->at(0).toDictionary()->string("SKU"), sku);

    editor->productController()->setSelectionIndex(0);
    editor->duplicateVersion();
    const ArrayPtr versions = product->versions();
    ASSERT_EQ(versions->count(), 2);
    EXPECT_NE(versions->at(1).toDictionary()->value("id").toInt(),
              versions->at(0).toDictionary()->value("id").toInt());
    QStringList skus;
    for (const Value &p : *plugin->products())
        for (const Value &v : *p.toObject<ZNTVantoryProduct>()->versions())
            skus << v.toDictionary()->string("SKU");
    EXPECT_EQ(skus.removeDuplicates(), 0) << skus.join(", ").toStdString();
}

TEST_F(EditorActions, TheOptionPickerEditsTheListOfTheSelectedTab)
{
    editor->addProduct();
    const auto product = plugin->products()->at(0).toObject<ZNTVantoryProduct>();
    product->options()->append(ZNTVantoryCatalogue::newOption());
    const auto original = product->options()->at(0).toDictionary();
    original->array("values")->append(ZNTVantoryCatalogue::newOptionValue());
    const qint64 originalId = original->value("id").toInt();
    const qint64 originalValueId = original->array("values")->at(0).toDictionary()->value("id").toInt();

    ASSERT_TRUE(editor->selectTab("products"));
    editor->showOptionPicker();
    ASSERT_TRUE(sheets.isOpen(editor->optionPickerWindow()));
    editor->optionPickerAddOption();
    editor->optionPickerOptionController()->setSelectionIndex(0);
    editor->optionPickerDuplicateOption();
    editor->hideOptionPicker();
    EXPECT_EQ(sheets.endedCodes().last(), 1);
    ASSERT_EQ(product->options()->count(), 3);
    EXPECT_EQ(editor->productOptionController()->count(), 3);
    // The copy and its values have new ids; the original keeps its own.
    const auto copy = product->options()->at(2).toDictionary();
    EXPECT_NE(copy->value("id").toInt(), originalId);
    EXPECT_NE(copy->array("values")->at(0).toDictionary()->value("id").toInt(), originalValueId);
    EXPECT_EQ(original->value("id").toInt(), originalId);
    EXPECT_EQ(original->array("values")->at(0).toDictionary()->value("id").toInt(), originalValueId);

    // On another tab the picker is empty and closing it changes no list.
    ASSERT_TRUE(editor->selectTab("blacklist"));
    const int before = changes();
    editor->showOptionPicker();
    EXPECT_EQ(editor->optionPickerOptionController()->count(), 0);
    editor->optionPickerAddOption();
    editor->hideOptionPicker();
    EXPECT_EQ(product->options()->count(), 3);
    EXPECT_EQ(changes(), before);

    // On the option sets' tab it edits the selected set's options.
    editor->addOptionSet();
    ASSERT_TRUE(editor->selectTab("cart"));
    editor->showOptionPicker();
    editor->optionPickerAddOption();
    editor->hideOptionPicker();
    const auto optionSet =
        plugin->panels()->valueForKeyPath("JSON.cart.optionSets").toArray()->at(0).toDictionary();
    EXPECT_EQ(optionSet->array("optionSetOptions")->count(), 2);
}

TEST_F(EditorActions, TogglePluginSettingsHidesAShowingInspectorElseAsksForTheSettings)
{
    struct Case {
        const char *name;
        bool responds;
        bool visible;
        bool hidden;
        int requests;
    };
    const Case cases[] = {
        {"inspector showing", true, true, true, 0},
        {"inspector not showing", true, false, false, 1},
        {"host without the inspector operations", false, true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        document->setRespondsToPageInspector(c.responds);
        document->setPageInfoVisible(c.visible);
        const int before = document->settingsRequestCount();
        editor->togglePluginSettings();
        if (c.hidden) {
            EXPECT_FALSE(document->pageInfoIsVisible());
        }
        EXPECT_EQ(document->settingsRequestCount() - before, c.requests);
    }
}

TEST_F(EditorActions, LoadCSSTakesAUTF8FileAndAlertsForAnyOther)
{
    auto alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenterScope scope(alerts);
    editor->setCustomizerCSS("old {}");

    using C = ZNTVantoryContentViewController;
    answerPanel(&C::loadCSS, OpenPanel::CancelButton, writeFile("cancelled.css", "cancelled {}"));
    ASSERT_EQ(panels->shownPanels().size(), 1);
    EXPECT_TRUE(panels->shownSavePanels().isEmpty());
    EXPECT_EQ(panels->shownPanels().first().allowedFileTypes, QStringList({"css", "CSS"}));
    EXPECT_EQ(panels->shownPanels().first().message,
              ZNTVantory::bundle().localizedString("LoadCSSDialogMessage"));
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.customizerCSS").toString(), "old {}");

    answerPanel(&C::loadCSS, OpenPanel::OKButton,
                writeFile("latin1.css", "p::before { content: \"\xe9\"; }"));
    ASSERT_EQ(alerts->shownAlerts().size(), 1);
    EXPECT_EQ(alerts->shownAlerts().first().title,
              ZNTVantory::bundle().localizedString("ErrorOpeningCSSTitle"));
    EXPECT_TRUE(alerts->shownAlerts().first().message.startsWith(
        ZNTVantory::bundle().localizedString("ErrorOpeningCSSMessage") + " ("));
    EXPECT_TRUE(alerts->shownAlerts().first().message.endsWith(")"));
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.customizerCSS").toString(), "old {}");

    const QString missing = QDir(TestSupport::outputDirectory()).filePath("missing.css");
    QFile::remove(missing);
    answerPanel(&C::loadCSS, OpenPanel::OKButton, missing);
    EXPECT_EQ(alerts->shownAlerts().size(), 2);

    const int before = changes();
    answerPanel(&C::loadCSS, OpenPanel::OKButton, writeFile("good.css", "p { color: \xc3\xa9; }"));
    EXPECT_EQ(alerts->shownAlerts().size(), 2);
    EXPECT_EQ(plugin->panels()->valueForKeyPath("RW.customizerCSS").toString(),
              QString::fromUtf8("p { color: \xc3\xa9; }"));
    EXPECT_GT(changes(), before);
}

TEST_F(EditorActions, CSVExportWritesTheProductsToTheChosenFile)
{
    using C = ZNTVantoryContentViewController;
    editor->addProduct();
    const QString path = QDir(TestSupport::outputDirectory()).filePath("products.csv");
    QFile::remove(path);
    answerPanel(&C::showCSVExportWindow, SavePanel::OKButton, path);
    ASSERT_EQ(panels->shownSavePanels().size(), 1);
    EXPECT_TRUE(panels->shownPanels().isEmpty());
    EXPECT_EQ(panels->shownSavePanels().first().allowedFileTypes, QStringList({"csv", "CSV"}));
    EXPECT_EQ(panels->shownSavePanels().first().message,
              ZNTVantory::bundle().localizedString("ExportDialogMessage"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(plugin->products()->at(0).toObject<ZNTVantoryProduct>()->name()));
    file.close();

    // A cancelled panel writes nothing.
    QFile::remove(path);
    answerPanel(&C::showCSVExportWindow, SavePanel::CancelButton, path);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(EditorActions, ToolSheetsOpenThroughTheirRegisteredOpeners)
{
    using C = ZNTVantoryContentViewController;
    const QList<std::pair<QString, Action>> openers = {
        {ZNTVantorySheetOpeners::ShowImportWindow, &C::showImportWindow},
        {ZNTVantorySheetOpeners::ShowDigitalDelivery, &C::showDigitalDelivery},
        {ZNTVantorySheetOpeners::ShowManualSend, &C::showManualSend},
        {ZNTVantorySheetOpeners::ShowCustomizer, &C::showCustomizer}};
    for (const auto &[name, action] : openers) {
        SCOPED_TRACE(name.toStdString());
        const auto saved = ZNTVantorySheetOpeners::opener(name);
        ZNTVantorySheetOpeners::setOpener(name, {});
        Log::startCapture();
        (editor.get()->*action)();
        EXPECT_EQ(Log::capturedLines(), QStringList({"Vantory: no sheet for " + name}));
        Log::stopCapture();

        ZNTVantoryContentViewController *opened = nullptr;
        ZNTVantorySheetOpeners::setOpener(name, [&](ZNTVantoryContentViewController &e) { opened = &e; });
        (editor.get()->*action)();
        EXPECT_EQ(opened, editor.get());
        ZNTVantorySheetOpeners::setOpener(name, saved);
    }
}

TEST_F(EditorActions, ImportMenuItemsHandTheirTagToTheImportOpener)
{
    const QString name = ZNTVantorySheetOpeners::ShowImportWindow;
    const auto saved = ZNTVantorySheetOpeners::opener(name);
    QList<int> tags;
    ZNTVantorySheetOpeners::setOpener(name,
                                      [&](ZNTVantoryContentViewController &e) { tags << e.senderTag(); });
    auto *button = editor->view()->findChild<QPushButton *>(QStringLiteral("showImportWindowButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->menu(), nullptr);
    for (QAction *item : button->menu()->actions())
        item->trigger();
    editor->showImportWindow();
    EXPECT_EQ(tags, QList<int>({10, 20, 30, 0}));
    EXPECT_EQ(editor->senderTag(), 0) << "the tag lasts only while the opener runs";
    ZNTVantorySheetOpeners::setOpener(name, saved);
}
