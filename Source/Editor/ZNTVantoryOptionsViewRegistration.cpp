/*
 * Hands the plug-in a callback that builds the options controller on demand; for a null plug-in
 * the callback answers null.
 */
#include "ZNTVantoryOptionsViewRegistration.h"

#include "ZNTVantoryOptionsViewController.h"

#include "Source/ZNTVantory.h"

void registerOptionsView()
{
    ZNTVantory::setOptionsViewControllerFactory(
        [](const std::shared_ptr<ZNTVantory> &plugin) -> std::shared_ptr<ViewController> {
            return ZNTVantoryOptionsViewController::initWithRepresentedObject(plugin);
        });
}
