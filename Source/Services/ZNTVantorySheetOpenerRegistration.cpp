/*
 * Supplies the editor with the functions that open its manual send, customizer and digital
 * delivery sheets. Each opener fetches the controller the editor keeps under the opener's name,
 * lets the sheet's static show function work on it, then stores the result back under the same
 * name. The sheets reach back into the editor only through callbacks that hold weak references, so
 * a sheet that outlives its editor or version list gets nothing instead of a dangling pointer.
 */
#include "ZNTVantorySheetOpenerRegistration.h"

#include "ZNTVantoryCustomizerWindowController.h"
#include "ZNTVantoryDigitalDeliveryWindowController.h"
#include "ZNTVantoryManualSendWindowController.h"

#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantorySheetOpeners.h"

namespace {

// The editor keeps each sheet controller under its opener's name.
template <typename Controller>
QPointer<Controller> keptController(ZNTVantoryContentViewController &editor, const QString &name)
{
    // The cast gives null for an empty slot or a controller of another class, so the opener then
    // starts with an empty field.
    return QPointer<Controller>(qobject_cast<Controller *>(editor.sheetController(name).data()));
}

} // namespace

void registerSheetOpeners()
{
    ZNTVantorySheetOpeners::setOpener(
        ZNTVantorySheetOpeners::ShowManualSend, [](ZNTVantoryContentViewController &editor) {
            const QString name = ZNTVantorySheetOpeners::ShowManualSend;
            auto field = keptController<ZNTVantoryManualSendWindowController>(editor, name);
            const std::weak_ptr<ZNTVantoryArrayController> versions = editor.versionController();
            ZNTVantoryManualSendWindowController::showManualSend(
                field, editor.representedObject(), [versions]() -> DictionaryPtr {
                    // Runs when the sheet asks, not when it opens, so the answer follows the
                    // current selection. With several versions selected the first one counts; with
                    // none, or with the list gone, the answer is null.
                    const auto controller = versions.lock();
                    const ArrayPtr selected = controller ? controller->selectedObjects() : nullptr;
                    return selected && selected->count() > 0 ? selected->first().toDictionary() : nullptr;
                });
            // The field is a local copy: without this write the editor would not learn of a
            // controller put there by the call.
            editor.sheetController(name) = field.data();
        });
    ZNTVantorySheetOpeners::setOpener(
        ZNTVantorySheetOpeners::ShowCustomizer, [](ZNTVantoryContentViewController &editor) {
            const QString name = ZNTVantorySheetOpeners::ShowCustomizer;
            auto field = keptController<ZNTVantoryCustomizerWindowController>(editor, name);
            QPointer<ZNTVantoryContentViewController> target(&editor);
            ZNTVantoryCustomizerWindowController::showCustomizer(field, editor.representedObject(),
                                                                 [target](const QString &css) {
                                                                     // CSS that arrives after the editor is gone is
                                                                     // dropped.
                                                                     if (target)
                                                                         target->setCustomizerCSS(css);
                                                                 });
            editor.sheetController(name) = field.data();
        });
    ZNTVantorySheetOpeners::setOpener(
        ZNTVantorySheetOpeners::ShowDigitalDelivery, [](ZNTVantoryContentViewController &editor) {
            const QString name = ZNTVantorySheetOpeners::ShowDigitalDelivery;
            auto field = keptController<ZNTVantoryDigitalDeliveryWindowController>(editor, name);
            const std::weak_ptr<ZNTVantoryArrayController> versions = editor.versionController();
            ZNTVantoryDigitalDeliveryWindowController::showDigitalDelivery(
                field, editor.representedObject(), [versions]() -> DictionaryPtr {
                    const auto controller = versions.lock();
                    const ArrayPtr selected = controller ? controller->selectedObjects() : nullptr;
                    return selected && selected->count() > 0 ? selected->first().toDictionary() : nullptr;
                });
            editor.sheetController(name) = field.data();
        });
}
