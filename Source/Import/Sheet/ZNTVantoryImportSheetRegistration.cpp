#include "ZNTVantoryImportSheetRegistration.h"

#include "ZNTVantoryImportWindowController.h"

#include "Source/Editor/ZNTVantoryArrayController.h"
#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantorySheetOpeners.h"
#include "Source/ZNTVantoryProduct.h"

void registerImportSheetOpener()
{
    ZNTVantorySheetOpeners::setOpener(
        ZNTVantorySheetOpeners::ShowImportWindow, [](ZNTVantoryContentViewController &editor) {
            const QString name = ZNTVantorySheetOpeners::ShowImportWindow;
            QPointer<ZNTVantoryImportWindowController> field(
                qobject_cast<ZNTVantoryImportWindowController *>(editor.sheetController(name).data()));
            const bool created = !field;
            ZNTVantoryImportWindowController::showImportWindow(field, editor.representedObject(),
                                                               editor.senderTag());
            if (created && field) {
                // New products go through the product list, which marks the page changed.
                const std::weak_ptr<ZNTVantoryArrayController> products = editor.productController();
                field->setProductAdder([products](const std::shared_ptr<ZNTVantoryProduct> &product) {
                    if (const auto controller = products.lock())
                        controller->addObject(Value(product));
                });
            }
            editor.sheetController(name) = field.data();
        });
}
