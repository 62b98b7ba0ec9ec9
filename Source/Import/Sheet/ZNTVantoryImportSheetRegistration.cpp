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
                // New products go through the product list, which marks the page changed. A
                // batch is one change of the list, and then its last product is added as the
                // editor adds one, selected; adding each alone would rebind the editor for each.
                const std::weak_ptr<ZNTVantoryArrayController> products = editor.productController();
                field->setProductAdder([products](const QList<std::shared_ptr<ZNTVantoryProduct>> &batch) {
                    const auto controller = products.lock();
                    if (!controller || batch.isEmpty())
                        return;
                    QList<Value> leading;
                    leading.reserve(batch.size() - 1);
                    for (qsizetype i = 0; i + 1 < batch.size(); ++i)
                        leading.append(Value(batch.at(i)));
                    controller->insertObjects(leading, controller->count());
                    controller->addObject(Value(batch.last()));
                });
            }
            editor.sheetController(name) = field.data();
        });
}
