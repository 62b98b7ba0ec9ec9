/*
 * Keeps one entry per plug-in class name in a process-wide list, searched from the front.
 */
#include "RWPluginClass.h"

RWPluginRegistry &RWPluginRegistry::shared()
{
    static RWPluginRegistry registry;
    return registry;
}

void RWPluginRegistry::registerPluginClass(const RWPluginClass &pluginClass)
{
    for (RWPluginClass &existing : m_classes) {
        if (existing.className == pluginClass.className) {
            // Replaced in place, so registering a name twice keeps its position and the later data
            // wins.
            existing = pluginClass;
            return;
        }
    }
    m_classes.append(pluginClass);
}

const RWPluginClass *RWPluginRegistry::pluginClass(const QString &className) const
{
    for (const RWPluginClass &existing : m_classes) {
        if (existing.className == className)
            return &existing;
    }
    return nullptr;
}
