/*
 * Drives the import sheet with its three sources: a CSV file, the text of an older plug-in version
 * and Tessaro pages. Scripted presenters take the place of sheets, panels and alerts, so a test
 * queues an answer before the call that needs it and reads afterwards what was shown. A typical
 * test prepares a source, waits for the analysis, clicks Import for the real pass and closes the
 * sheet with Done. Passes report through the main queue, so results are read only after the sheet
 * is idle and the queued events have run.
 */
#include "TessaroFixtures.h"

#include "Host/RWApplication.h"
#include "Host/VantoryPlugin.h"
#include "Platform/Alert.h"
#include "Platform/Bundle.h"
#include "Platform/Dispatch.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/Sheet.h"
#include "Source/Import/Sheet/ZNTVantoryImportWindowController.h"
#include "Source/Import/ZNTVantoryTessaroCSVConverter.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include "LogRuns.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace TessaroFixtures;
using Controller = ZNTVantoryImportWindowController;

// Looks a text up by its key in the plug-in's bundle, so the expectations follow the string table
// and not one wording.
QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

// Owns the scripted presenters, an empty page and one sheet controller for a test. Tests may
// delete the sheet themselves or replace it, and teardown copes with both.
class ImportSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SheetPresenter::setDefaultPresenter(&sheets);
        PanelPresenter::install(panels);
        TillboxPlugin::registerClass();
        sheet = new Controller(plugin, Controller::WindowNibName);
    }
    void TearDown() override
    {
        // A pass may still run when a test ends or leaves early through an ASSERT. A sheet the
        // test has already deleted reads as null here and ends the wait at once.
        TestSupport::waitUntil([this] { return !sheet || !sheet->isBusy(); });
        delete sheet;
        // Background work is finished first and the events it posted are run next, while the
        // plug-in, the documents and the presenters still exist.
        Dispatch::waitForGlobalQueues();
        TestSupport::processEvents();
        for (const RWDocumentPtr &document : documents)
            RWApplication::shared().removeWindowsOfDocument(document);
        VantoryPlugin::unload();
        PanelPresenter::install({});
        // The presenter was registered by its address and is a member of this fixture, so the
        // pointer must not stay registered after the fixture is gone.
        SheetPresenter::setDefaultPresenter(nullptr);
    }

    QString writeFile(const QByteArray &bytes)
    {
        // The counter gives each call its own file, products0.csv, products1.csv and so on, so a
        // test can hold several paths at once.
        const QString path = folder.filePath(QStringLiteral("products%1.csv").arg(files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file object closes when the function returns, which puts the bytes on disk before
        // the caller uses the path.
        file.write(bytes);
        return path;
    }

    // Waits for the pass the sheet started and for the work it queued on the main queue.
    void waitForPass()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with its next line.
        ASSERT_TRUE(TestSupport::waitUntil([this] { return !sheet->isBusy(); }, 20000));
        TestSupport::processEvents(10);
    }

    void importFile(const QByteArray &csv)
    {
        panels->answerNext(OpenPanel::OKButton, {writeFile(csv)});
        sheet->prepareForCSVImport();
        waitForPass();
    }

    void runImport()
    {
        sheet->importDataButton()->click();
        waitForPass();
    }

    QString log() const { return sheet->outputTextView()->toPlainText(); }
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const Alert &alert : alerts->shownAlerts())
            titles << alert.title;
        return titles;
    }

    // A document with a Tessaro page in the application's window list.
    TillboxPluginPtr addTessaroPage(QList<Value> products,
                                    TillboxPlugin::Accessor accessor = TillboxPlugin::Accessor::GetProducts)
    {
        auto document = std::make_shared<RWDocument>();
        auto page = std::make_shared<RWPage>(QStringLiteral("Shop"));
        auto tillbox = std::make_shared<TillboxPlugin>(accessor);
        // The list is stored under the key that fits the accessor. With Accessor::None it still
        // lies under "_products", so the page does hold products, only no accessor hands them out.
        const QString key = accessor == TillboxPlugin::Accessor::Products ? QStringLiteral("products")
                                                                          : QStringLiteral("_products");
        const ArrayPtr list = Array::create();
        list->setItems(products);
        tillbox->setValue(list, key);
        page->setPlugin(tillbox);
        document->addPage(page);
        RWApplication::shared().addWindow(document);
        documents << document;
        return tillbox;
    }

    ScriptedSheetPresenter sheets;
    std::shared_ptr<ScriptedPanelPresenter> panels = std::make_shared<ScriptedPanelPresenter>();
    std::shared_ptr<ScriptedAlertPresenter> alerts = std::make_shared<ScriptedAlertPresenter>();
    // Declared after alerts because members are initialised in order: the scope needs the
    // presenter to exist, and it is destroyed before the presenter is released.
    AlertPresenterScope alertScope{alerts};
    ZNTVantoryPtr plugin = ZNTVantory::init();
    // A QPointer turns null when the sheet is deleted, which is what lets teardown wait and delete
    // without knowing whether the test did so already.
    QPointer<Controller> sheet;
    QTemporaryDir folder;
    int files = 0;
    QList<RWDocumentPtr> documents;
};

TEST_F(ImportSheetTest, ACSVFileIsPreviewedAnalysedAndImportedOnce)
{
    // The second product has two fields for three columns, which gives the preview a cell without
    // a value.
    importFile("versionSKU,productName,@price\nMUG-1,Mug,4\nCUP-1,Cup\n");

    ASSERT_EQ(panels->shownPanels().size(), 1);
    EXPECT_EQ(panels->shownPanels().first().allowedFileTypes, (QStringList{"csv", "CSV"}));
    EXPECT_EQ(panels->shownPanels().first().message, localized("ImportDialogMessage"));
    ASSERT_EQ(sheets.begun().size(), 1);
    EXPECT_TRUE(sheets.isOpen(sheet));
    // Ready: Import enabled, done titled Cancel, progress hidden.
    EXPECT_TRUE(sheet->importDataButton()->isEnabled());
    EXPECT_TRUE(sheet->doneButton()->isEnabled());
    EXPECT_EQ(sheet->doneButton()->text(), localized("Cancel"));
    EXPECT_TRUE(sheet->importProgressIndicator()->isHidden());
    EXPECT_TRUE(log().startsWith(QStringLiteral("Analyzing CSV file...")));
    EXPECT_TRUE(plugin->products()->isEmpty());

    QAbstractItemModel *preview = sheet->rawDataTableView()->model();
    ASSERT_NE(preview, nullptr);
    QAbstractItemModelTester tester(preview, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Three columns from the file and the line number in front of them.
    ASSERT_EQ(preview->columnCount(), 4);
    EXPECT_EQ(preview->headerData(0, Qt::Horizontal).toString(), QStringLiteral("1         "));
    EXPECT_EQ(preview->headerData(3, Qt::Horizontal).toString(), QStringLiteral("@price"));
    ASSERT_EQ(preview->rowCount(), 2);
    EXPECT_EQ(preview->index(0, 0).data().toInt(), 2);
    EXPECT_EQ(preview->index(1, 0).data().toInt(), 3);
    EXPECT_EQ(preview->index(0, 3).data().toString(), QStringLiteral("4"));
    // A field the row lacks gives an invalid value, not an empty text.
    EXPECT_FALSE(preview->index(1, 3).data().isValid());
    EXPECT_FALSE(preview->flags(preview->index(0, 1)) & Qt::ItemIsEditable);
    // The two rows have the indexes 0 and 1, so 2 is the first index past the end and must give
    // null.
    EXPECT_TRUE(sheet->tableView(QStringLiteral("productName"), 2).isNull());

    runImport();
    EXPECT_EQ(plugin->products()->count(), 2);
    EXPECT_EQ(plugin->products()->first().toObject<ZNTVantoryProduct>()->name(), QStringLiteral("Mug"));
    EXPECT_FALSE(sheet->importDataButton()->isEnabled());
    EXPECT_EQ(sheet->doneButton()->text(), localized("Done"));
    EXPECT_TRUE(sheet->doneButton()->isEnabled());
    EXPECT_TRUE(log().startsWith(QStringLiteral("Starting import...")));

    // Only one real pass per preparation.
    sheet->startDataImport();
    // The button is disabled by now, so the pass was asked for directly. A sheet that is idle
    // straight afterwards has started none.
    EXPECT_FALSE(sheet->isBusy());
    EXPECT_EQ(plugin->products()->count(), 2);

    sheet->doneButton()->click();
    EXPECT_FALSE(sheets.isOpen(sheet));
    // Exactly one end with code 0 is recorded, so Done closed the sheet once.
    EXPECT_EQ(sheets.endedCodes(), QList<int>{0});
    EXPECT_TRUE(log().isEmpty());
    // The closed sheet no longer holds the file's rows and text.
    EXPECT_FALSE(sheet->parsedArray());
}

TEST_F(ImportSheetTest, AHeaderOnlyFileOpensWithTheLineNumberColumnAndTheInvalidDataLine)
{
    importFile("versionSKU,productName\n");

    EXPECT_TRUE(sheets.isOpen(sheet));
    ASSERT_NE(sheet->rawDataTableView()->model(), nullptr);
    EXPECT_EQ(sheet->rawDataTableView()->model()->columnCount(), 1);
    EXPECT_EQ(sheet->rawDataTableView()->model()->rowCount(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("CSV doesn't containg valid 'versionSKU' data.")));
    EXPECT_TRUE(sheet->importDataButton()->isEnabled());
}

// A file the reader cannot read to its end: the log names the file line where reading stopped
// and how much was left, and Import asks before it imports the rows that were read.
TEST_F(ImportSheetTest, AFileReadOnlyInPartIsReportedAndImportedOnlyWhenTheAuthorAgrees)
{
    const struct {
        const char *name;
        QByteArray csv;
        QString stopLine;
        QList<int> lines;
    } cases[] = {
        {"a stray quote after a field over two lines",
         "versionSKU,productName\nA1,Cup\nA2,\"Two\nlines\"\nA3,12\" monitor\nA4,Mug\n",
         "CSV reading stopped at line 5, column 6: a double quote inside an unquoted field (quote the "
         "whole field and double the quote inside it). Lines 5 to 6 were not read (17 bytes, 26% of "
         "the file).\n",
         {2, 3, 5}},
        {"an unclosed quote",
         "versionSKU,productName\nA1,Cup\nA2,\"Open\nA3,Mug\n",
         "CSV reading stopped at line 3, column 4: a quoted field that starts here is never closed. "
         "Lines 3 to 4 were not read (13 bytes, 29% of the file).\n",
         {2, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one page and one alert presenter, so both are emptied to keep the counts
        // below true for each case.
        plugin->products()->clear();
        alerts->clear();
        importFile(c.csv);
        const LogRuns::StyledRun stop{c.stopLine, true, true};
        EXPECT_TRUE(LogRuns::runs(sheet->outputTextView()).contains(stop)) << log().toStdString();
        // Only the first case has three rows, so the picture is saved once and not overwritten by
        // the second case.
        if (c.lines.size() == 3) {
            sheet->resize(760, 420);
            EXPECT_TRUE(sheet->grab().save(TestSupport::outputDirectory() + "/import-sheet-stopped-log.png"));
        }
        EXPECT_TRUE(log().contains(QStringLiteral("\nReading CSV line %1\n").arg(c.lines.last())));
        QAbstractItemModel *preview = sheet->rawDataTableView()->model();
        ASSERT_EQ(preview->rowCount(), c.lines.size());
        for (int row = 0; row < preview->rowCount(); ++row)
            EXPECT_EQ(preview->index(row, 0).data().toInt(), c.lines.at(row));

        // Cancel in the alert leaves the sheet ready and the page as it was.
        alerts->answerNext(Alert::SecondButtonReturn);
        sheet->importDataButton()->click();
        ASSERT_EQ(alerts->shownAlerts().size(), 1);
        const Alert alert = alerts->shownAlerts().first();
        EXPECT_EQ(alert.title, localized("ImportIncompleteCSVTitle"));
        EXPECT_TRUE(alert.message.startsWith(c.stopLine.trimmed())) << alert.message.toStdString();
        EXPECT_TRUE(alert.message.endsWith(localized("ImportIncompleteCSVMessage")));
        EXPECT_EQ(alert.buttons, (QStringList{localized("ImportButtonTitle"), localized("Cancel")}));
        EXPECT_FALSE(sheet->isBusy());
        EXPECT_TRUE(sheet->importDataButton()->isEnabled());
        EXPECT_TRUE(plugin->products()->isEmpty());

        // Import in the alert imports the rows that were read, and the real pass says so too.
        alerts->answerNext(Alert::FirstButtonReturn);
        runImport();
        // The first alert is still in the list, so two means that Import asked again after the
        // refusal.
        EXPECT_EQ(alerts->shownAlerts().size(), 2);
        EXPECT_EQ(plugin->products()->count(), c.lines.size());
        EXPECT_TRUE(log().startsWith(QStringLiteral("Starting import...\n") + c.stopLine));
        sheet->doneButton()->click();
    }
}

TEST_F(ImportSheetTest, AFileThatCannotBeReadShowsTheOpeningAlertAndNoSheet)
{
    // The byte 0xff never occurs in UTF-8, and 0xc3 needs a continuation byte, which "(" is not.
    // The second path is never written, so opening it fails.
    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {"bytes are not UTF-8", writeFile("versionSKU\n\xff\xfe\xc3(\n")},
        {"file is missing", folder.filePath(QStringLiteral("missing.csv"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        alerts->clear();
        panels->answerNext(OpenPanel::OKButton, {c.path});
        sheet->prepareForCSVImport();
        waitForPass();
        ASSERT_EQ(alerts->shownAlerts().size(), 1);
        EXPECT_EQ(alerts->shownAlerts().first().title, localized("ErrorOpeningCSVTitle"));
        // Compared only up to the opening bracket, so the detail that follows is left open.
        EXPECT_TRUE(
            alerts->shownAlerts().first().message.startsWith(localized("ErrorOpeningCSVMessage") + " ("));
        EXPECT_TRUE(sheets.begun().isEmpty());
    }

    alerts->clear();
    // This file is readable, so the missing alert and sheet come from the cancelled panel and not
    // from a failure.
    panels->answerNext(OpenPanel::CancelButton, {writeFile("versionSKU\nA\n")});
    sheet->prepareForCSVImport();
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
    EXPECT_TRUE(sheets.begun().isEmpty());
    EXPECT_FALSE(sheet->performingLegacyImport());
    EXPECT_FALSE(sheet->performingTessaroImport());
}

TEST_F(ImportSheetTest, TheOlderVersionIsAskedThroughItsClassAndExportsItsImagesOnceAfterARealImport)
{
    int exports = 0;
    // The getter loaded below captures this by reference. Assigning it later changes what the
    // plug-in answers without loading it again.
    std::optional<QString> csv;
    const auto countExports = [&exports] { ++exports; };

    // Three refusals in a row: no older version loaded, one loaded without a getter, and one whose
    // getter returns no text. The first two count as not available, the third as having no
    // products.
    sheet->prepareForLegacyImport();
    VantoryPlugin::load({{}, countExports});
    sheet->prepareForLegacyImport();
    VantoryPlugin::load({[&csv] { return csv; }, countExports});
    sheet->prepareForLegacyImport();
    EXPECT_EQ(alertTitles(), (QStringList{localized("LegacyImportNotAvailableTitle"),
                                          localized("LegacyImportNotAvailableTitle"),
                                          localized("LegacyImportNoProductsTitle")}));
    EXPECT_TRUE(sheets.begun().isEmpty());

    csv = QStringLiteral("versionSKU,productName\nOLD-1,Old mug\n");
    sheet->prepareForLegacyImport();
    waitForPass();
    EXPECT_TRUE(sheets.isOpen(sheet));
    runImport();
    // The real pass alone exports nothing; the export waits until Done closes the sheet.
    EXPECT_EQ(exports, 0);
    sheet->doneButton()->click();
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(plugin->products()->count(), 1);

    // A later import from a file, imported or not, never asks the older version.
    importFile("versionSKU,productName\nNEW-1,New mug\n");
    runImport();
    sheet->doneButton()->click();
    importFile("versionSKU,productName\nNEW-2,Newer mug\n");
    sheet->doneButton()->click();
    // Cancelled after the analysis of the older version's text: no export either.
    sheet->prepareForLegacyImport();
    waitForPass();
    sheet->doneButton()->click();
    // Three more closings lie in between: an imported file, a file that was only analysed and the
    // older version's text that was only analysed. The count is still the one from the first
    // import.
    EXPECT_EQ(exports, 1);
}

TEST_F(ImportSheetTest, TessaroPagesOfAllDocumentsAreConvertedInOrderAndTheirImagesExportedAfterARealImport)
{
    sheet->prepareForTessaroImport();
    // A page with an empty list is enough to change the answer from "not available" to "no
    // products". It stays in the window list and adds no row to the later conversions.
    addTessaroPage({});
    sheet->prepareForTessaroImport();
    EXPECT_EQ(alertTitles(), (QStringList{localized("TessaroImportNotAvailableTitle"),
                                          localized("TessaroImportNoProductsTitle")}));
    EXPECT_TRUE(sheets.begun().isEmpty());

    auto first = product(QStringLiteral("T-1"), QStringLiteral("First"));
    first->setValue(pngBytes(), QStringLiteral("_image"));
    addTessaroPage({Value(first)});
    addTessaroPage({Value(product(QStringLiteral("T-2"), QStringLiteral("Second")))},
                   TillboxPlugin::Accessor::Products);
    // A page of a plug-in version that answers neither accessor adds nothing.
    addTessaroPage({Value(product(QStringLiteral("T-3"), QStringLiteral("Hidden")))},
                   TillboxPlugin::Accessor::None);

    sheet->prepareForTessaroImport();
    waitForPass();
    ASSERT_NE(sheet->tessaroConverter(), nullptr);
    EXPECT_EQ(sheet->tableView(QStringLiteral("versionSKU"), 0).toString(), QStringLiteral("T-1"));
    EXPECT_EQ(sheet->tableView(QStringLiteral("versionSKU"), 1).toString(), QStringLiteral("T-2"));
    // Two rows, so the product of the page without an accessor was left out.
    EXPECT_EQ(sheet->numberOfRowsInTableView(), 2);
    // Closed with Cancel after the analysis: no image export.
    sheet->doneButton()->click();
    EXPECT_TRUE(panels->shownPanels().isEmpty());
    // Closing drops the converter, so the source has to be prepared again before the real import.
    EXPECT_EQ(sheet->tessaroConverter(), nullptr);

    sheet->prepareForTessaroImport();
    waitForPass();
    runImport();
    EXPECT_EQ(plugin->products()->count(), 2);
    QTemporaryDir images;
    // Done opens the folder panel, so its answer must be waiting before the click.
    panels->answerNext(OpenPanel::OKButton, {images.path()});
    sheet->doneButton()->click();
    ASSERT_EQ(panels->shownPanels().size(), 1);
    EXPECT_TRUE(panels->shownPanels().first().canChooseDirectories);
    // The file name joins the two texts given to product(), "T-1" and "First". Only that product
    // was given an image.
    EXPECT_TRUE(QFile::exists(images.filePath(QStringLiteral("Tessaro images/T-1-First.jpg"))));
    // Hiding the window again must not start a second export, so the panel count stays at one.
    sheet->hideImportWindow();
    EXPECT_EQ(panels->shownPanels().size(), 1);
}

TEST_F(ImportSheetTest, ThePassOutlivesNeitherAnEscapeNorTheSheet)
{
    VantoryPlugin::load(
        {[] { return std::optional<QString>(QStringLiteral("versionSKU,productName\nA,Mug\n")); }, {}});
    // Until the pass reports its end through the main queue the sheet counts as busy.
    sheet->prepareForLegacyImport();
    ASSERT_TRUE(sheet->isBusy());
    // While the pass runs, reject() leaves the sheet open; the same call closes it once the pass
    // has ended.
    sheet->reject();
    EXPECT_TRUE(sheets.isOpen(sheet));
    waitForPass();
    sheet->reject();
    EXPECT_FALSE(sheets.isOpen(sheet));

    // A sheet that goes while its pass runs leaves the queued reports nothing to touch.
    sheet->prepareForLegacyImport();
    waitForPass();
    sheet->startDataImport();
    ASSERT_TRUE(sheet->isBusy());
    delete sheet;
    // The background work ends first, then its queued reports run with the sheet already deleted.
    // A report that still used the sheet would touch freed memory here.
    Dispatch::waitForGlobalQueues();
    TestSupport::processEvents(10);
    EXPECT_TRUE(plugin->products()->isEmpty());

    // Nor does a long pass go on editing the page once its sheet went with the document: it
    // stops at its next row.
    const int rows = 3000;
    QByteArray csv = "versionSKU,productName\n";
    for (int i = 0; i < rows; ++i) {
        const ZNTVantoryProductPtr product = ZNTVantoryProduct::create();
        // The SKUs S0 to S2999 match those in the file, so the pass renames existing products and
        // the number of renamed ones shows how far it got.
        product->versions()->first().toDictionary()->setValue(QStringLiteral("S%1").arg(i), "SKU");
        plugin->products()->append(product);
        csv += "S" + QByteArray::number(i) + ",Renamed\n";
    }
    const auto renamed = [&] {
        int count = 0;
        for (const Value &product : *plugin->products())
            count += product.toObject<ZNTVantoryProduct>()->name() == QStringLiteral("Renamed");
        return count;
    };
    // The earlier sheet was deleted above, so a new one takes its place and teardown will handle
    // it as usual.
    sheet = new Controller(plugin, Controller::WindowNibName);
    importFile(csv);
    sheet->startDataImport();
    ASSERT_TRUE(sheet->isBusy());
    delete sheet;
    // This wait is meant to time out: it gives the pass the time to rename all 3000 rows if it had
    // not stopped.
    EXPECT_FALSE(TestSupport::waitUntil([&] { return renamed() == rows; }, 1000));
    EXPECT_LT(renamed(), rows);
}

TEST_F(ImportSheetTest, TheOpenerKeepsOneControllerAndStartsOnlyKnownTags)
{
    QPointer<Controller> field;
    // The tag 99 starts no import, yet the controller is created and kept in the field.
    Controller *created = Controller::showImportWindow(field, plugin, 99);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(alerts->shownAlerts().isEmpty());
    EXPECT_TRUE(panels->shownPanels().isEmpty());

    // The field already holds the controller, so the same pointer comes back, while the import is
    // tried again on each call, as the two alerts show.
    EXPECT_EQ(Controller::showImportWindow(field, plugin, Controller::TessaroImportTag), created);
    EXPECT_EQ(Controller::showImportWindow(field, plugin, Controller::TessaroImportTag), created);
    EXPECT_EQ(alertTitles(), (QStringList{localized("TessaroImportNotAvailableTitle"),
                                          localized("TessaroImportNotAvailableTitle")}));
    Controller::showImportWindow(field, plugin, Controller::CSVImportTag);
    EXPECT_EQ(panels->shownPanels().size(), 1);
    // Teardown deletes only the fixture's own sheet, so this controller has to be deleted here.
    delete created;
}

} // namespace
