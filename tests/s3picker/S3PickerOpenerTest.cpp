/*
 * Drives the delivery sheet through a real editor: it asks for the sheet with no version selected,
 * adds a product so that a version becomes selected, and asks twice more. The fixture's list of
 * begun sheets carries the evidence. Each request is judged by how far that list has grown and by
 * which object its last entry holds.
 */
#include "ContentViewFixture.h"
#include "TestSupport.h"

#include "Source/Editor/ZNTVantoryArrayController.h"
#include "Source/Services/ZNTVantoryDigitalDeliveryWindowController.h"
#include "Source/Services/ZNTVantorySheetOpenerRegistration.h"
#include "Source/ZNTVantoryCatalogue.h"

#include <QPushButton>

using Controller = ZNTVantoryDigitalDeliveryWindowController;

class S3PickerOpener : public ContentViewFixture::Fixture {};

TEST_F(S3PickerOpener, EditorOpensOneKeptSheetForTheSelectedVersionAndNoneWithoutOne)
{
    registerSheetOpeners();
    const auto editor = openShop();
    ASSERT_TRUE(editor);
    editor->showDigitalDelivery();
    EXPECT_TRUE(sheets.begun().isEmpty()) << "no version is selected";

    editor->productController()->addObject(Value(ZNTVantoryCatalogue::newProduct()));
    const ArrayPtr selected = editor->versionController()->selectedObjects();
    ASSERT_TRUE(selected && selected->count() > 0);
    const DictionaryPtr version = selected->first().toDictionary();

    editor->showDigitalDelivery();
    ASSERT_EQ(sheets.begun().size(), 1);
    auto *sheet = qobject_cast<Controller *>(sheets.begun().first().sheet.data());
    ASSERT_TRUE(sheet);
    // The button is enabled some time after the sheet has begun, so the version is looked at once
    // that has happened.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->useSelectedFilesButton()->isEnabled(); }, 20000));
    EXPECT_TRUE(version->valueForKeyPath("delivery.sources.AWS.buckets").isArray())
        << "the selected version got its empty selection";

    sheet->hideWindow();
    // The list grows to two while the pointer stays the same: a second showing, not a second
    // controller.
    editor->showDigitalDelivery();
    ASSERT_EQ(sheets.begun().size(), 2);
    EXPECT_EQ(sheets.begun().last().sheet.data(), sheet) << "the controller is kept";
    sheet->hideWindow();
}
