/*
 * Runs both pickers against actual array controllers, so selection and list edits pass through
 * key-path bindings rather than through a context whose members a test sets by hand. The resource
 * controller is bound to the "resources" of the product controller's selection, and the controller
 * context built from the two tells the pickers which product and entry are selected. One test
 * reads those answers directly; the other lets both pickers edit the same list in turn.
 */
#include "PickerFixture.h"

#include "Source/Editor/ZNTVantoryArrayController.h"
#include "Source/Editor/ZNTVantoryPickerControllerContext.h"
#include "Source/Editor/ZNTVantoryResourcePicker.h"
#include "Source/Editor/ZNTVantoryURLPicker.h"

#include <QLineEdit>
#include <QTreeView>

namespace {

// The editor's two list controllers, bound as the content view binds them.
class PickersOnControllers : public PickerFixture {
public:
    void SetUp() override
    {
        PickerFixture::SetUp();
        for (auto *controller : {productController.get(), resourceController.get()})
            controller->setParentPlugin(plugin);
        productController->setContent(plugin->products());
        resourceController->bindContent(productController.get(), QStringLiteral("selection.resources"));
        productController->setSelectionIndex(0);
        // Forgets whatever the setup recorded, so a later isChanged() can only come from the
        // test's own edits.
        document->clearChanges();
    }

    std::shared_ptr<ZNTVantoryArrayController> productController =
        std::make_shared<ZNTVantoryArrayController>();
    std::shared_ptr<ZNTVantoryArrayController> resourceController =
        std::make_shared<ZNTVantoryArrayController>();
    // Must stay declared after the two controllers: default member initializers run in declaration
    // order, and this one copies both pointers.
    std::shared_ptr<ZNTVantoryPickerControllerContext> controllers =
        std::make_shared<ZNTVantoryPickerControllerContext>(productController, resourceController);
};

} // namespace

TEST_F(PickersOnControllers, AnswerTheSelectedProductAndEntry)
{
    const DictionaryPtr typed = entry(QStringLiteral("URL"), QStringLiteral("https://example.com/a.png"));
    resources()->append(typed);
    resourceController->setSelectionIndex(0);
    EXPECT_EQ(controllers->selectedProduct(), context->product);
    EXPECT_EQ(controllers->selectedResourceEntry(), typed);

    // Only the product selection is cleared here. The entry goes with it, although index 0 was set
    // on the resource controller, because its content hangs on the product selection.
    productController->setSelectionIndexes({});
    EXPECT_FALSE(controllers->selectedProduct());
    EXPECT_FALSE(controllers->selectedResourceEntry());
}

TEST_F(PickersOnControllers, ClosingThePickersEditsTheListThroughTheResourceController)
{
    addResources();
    resources()->append(entry(QStringLiteral("rc"), QStringLiteral("c.png"))); // stale path
    Sheet outlineWindow;
    QTreeView outline;
    const auto resourcePicker = ZNTVantoryResourcePicker::create(plugin, controllers);
    resourcePicker->setOutlets(&outlineWindow, &outline);
    // Queued before opening, because the sheet then ends with code 1 at once and no
    // hideResourcePicker() call follows.
    sheets.answerNextWith(1);
    resourcePicker->showResourcePicker();

    // "rc" is ticked by its identifier, but its stored "c.png" differs from the published path, so
    // closing swaps in an entry with the current one.
    EXPECT_EQ(entries(resources()), QStringList{"rc=../resources/c.png"});
    EXPECT_TRUE(page->isChanged());

    Sheet urlWindow;
    QLineEdit field{&urlWindow};
    const auto urlPicker = ZNTVantoryURLPicker::create(plugin, controllers);
    urlPicker->setOutlets(&urlWindow, &field);
    urlPicker->showURLPicker();
    field.setText(QStringLiteral("https://example.com/b.png"));
    urlPicker->hideURLPicker();
    EXPECT_EQ(entries(resources()), (QStringList{"rc=../resources/c.png", "URL=https://example.com/b.png"}));
}
