#pragma once
// Shared set-up of the editor tests: registered transformers and formatters, localized
// texts, and a plug-in on a page so that change signals can be seen.

#include "Host/RWPage.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/ZNTVantory.h"

#include "Platform/Bundle.h"

namespace EditorTestSupport {

inline void registerEditorClasses()
{
    static const bool done = (registerEditorValueTransformers(), true);
    Q_UNUSED(done);
}

inline QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

// A new page's plug-in, attached to a page and selected, so broadcastPluginChanged marks the
// page changed.
struct PluginOnPage {
    ZNTVantoryPtr plugin = ZNTVantory::init();
    std::shared_ptr<RWPage> page = std::make_shared<RWPage>(QStringLiteral("Shop"));
    PluginOnPage()
    {
        page->setPlugin(plugin);
        plugin->pluginWasSelected();
    }
};

} // namespace EditorTestSupport
