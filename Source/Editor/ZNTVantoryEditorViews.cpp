/*
 * Installs two lambdas that create editor objects on demand: one returns the content view
 * controller for a plug-in, the other a picker button. Neither captures anything.
 */
#include "ZNTVantoryEditorViews.h"

#include "ZNTVantoryContentViewController.h"
#include "ZNTVantoryJSON2GUI.h"
#include "ZNTVantoryPickerEditButton.h"

#include "Source/ZNTVantory.h"

void registerEditorViews()
{
    ZNTVantory::setContentViewControllerFactory(
        [](const std::shared_ptr<ZNTVantory> &plugin, bool forceValid) -> std::shared_ptr<ViewController> {
            return ZNTVantoryContentViewController::initWithRepresentedObject(plugin, forceValid);
        });
    // The generated panels' "countries" items edit their codes through the country picker.
    ZNTVantoryJSON2GUI::setPickerEditButtonFactory(
        [](QWidget *box, const std::shared_ptr<ZNTVantory> &plugin, ZNTVantoryPanelTokenField *tokenField,
           const DictionaryPtr &savingDictionary, const QString &savingKey) -> QWidget * {
            // The generator sets the tool tip and frame and shows the button, so only the plug-in,
            // token field and storage are wired up here.
            auto *button = new ZNTVantoryPickerEditButton(box);
            button->setParentPlugin(plugin);
            button->setTokenField(tokenField);
            button->setSavingDictionary(savingDictionary);
            button->setSavingKey(savingKey);
            return button;
        });
}
