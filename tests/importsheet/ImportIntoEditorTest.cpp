/*
 * Runs a CSV import through a whole editor instead of a bare sheet. The file is chosen by a
 * scripted panel answer, the sheet analyses it, and a click on Import adds its 600 products to the
 * page. Both passes are waited for by polling the sheet's busy flag and then processing the
 * remaining events before the page is looked at.
 */
#include "../contentview/ContentViewFixture.h"

#include "Platform/Panels.h"
#include "Source/Editor/ZNTVantoryArrayController.h"
#include "Source/Editor/ZNTVantorySheetOpeners.h"
#include "Source/Import/Sheet/ZNTVantoryImportSheetRegistration.h"
#include "Source/Import/Sheet/ZNTVantoryImportWindowController.h"

#include "TestSupport.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

class ImportIntoEditor : public ContentViewFixture::Fixture {};

} // namespace

// The editor's product list takes the new products of a real pass in their order, in batches:
// the page ends as if each had been added alone, the last one selected and the page changed.
TEST_F(ImportIntoEditor, NewProductsJoinTheListInOrderWithTheLastSelected)
{
    registerImportSheetOpener();
    auto panels = std::make_shared<ScriptedPanelPresenter>();
    PanelPresenter::install(panels);
    const auto editor = openShop();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("products.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray csv = "versionSKU,productName\n";
    for (int i = 0; i < 600; ++i)
        csv += QStringLiteral("S%1,Product %1\n").arg(i).toUtf8();
    file.write(csv);
    file.close();

    // The answer has to be queued first, because opening the window with the CSV tag asks for the
    // file.
    panels->answerNext(OpenPanel::OKButton, {path});
    editor->showImportWindowWithTag(ZNTVantoryImportWindowController::CSVImportTag);
    auto *sheet = qobject_cast<ZNTVantoryImportWindowController *>(
        editor->sheetController(ZNTVantorySheetOpeners::ShowImportWindow).data());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->isBusy(); }, 20000));
    TestSupport::processEvents();
    // Counted after the analysis, so only changes from the import itself can satisfy the
    // comparison below.
    const int changesBefore = changes();
    sheet->importDataButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !sheet->isBusy(); }, 20000));
    TestSupport::processEvents();

    ASSERT_EQ(plugin->products()->count(), 600);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(plugin->products()->at(i).toObject<ZNTVantoryProduct>()->name(),
                  QStringLiteral("Product %1").arg(i));
    // The products are numbered 0 to 599, so index 599 alone means that no earlier batch's
    // selection is left.
    EXPECT_EQ(editor->productController()->selectionIndexes(), QList<int>{599});
    EXPECT_GT(changes(), changesBefore);
    sheet->doneButton()->click();
    PanelPresenter::install({});
}
