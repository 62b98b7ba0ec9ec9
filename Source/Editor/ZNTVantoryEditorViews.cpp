#include "ZNTVantoryEditorViews.h"

#include "ZNTVantoryContentViewController.h"

#include "Source/ZNTVantory.h"

void registerEditorViews()
{
    ZNTVantory::setContentViewControllerFactory(
        [](const std::shared_ptr<ZNTVantory> &plugin, bool forceValid) -> std::shared_ptr<ViewController> {
            return ZNTVantoryContentViewController::initWithRepresentedObject(plugin, forceValid);
        });
}
