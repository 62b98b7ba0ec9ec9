#pragma once
// The host's view of a plug-in class: its class-level hooks, registered once by the plug-in.
// Instances are made through pluginsAvailable and, for saved pages, the class registry.

#include "RWAbstractPlugin.h"

#include <QImage>
#include <QList>

#include <functional>

struct RWPluginClass {
    QString className;
    std::function<bool(const Value &host)> initializeClass;
    std::function<QList<RWAbstractPluginPtr>()> pluginsAvailable;
    std::function<QString()> pluginName;
    std::function<QString()> pluginAuthor;
    std::function<QString()> pluginDescription;
    std::function<QImage()> pluginIcon;
    // The folders to copy into the published site after the pages' export hooks ran.
    std::function<std::optional<QStringList>(const DictionaryPtr &params)> extraFilesNeededInExportFolder;
};

class RWPluginRegistry final {
public:
    static RWPluginRegistry &shared();

    // A later registration of the same class name replaces the earlier one.
    void registerPluginClass(const RWPluginClass &pluginClass);
    const RWPluginClass *pluginClass(const QString &className) const;
    QList<RWPluginClass> pluginClasses() const { return m_classes; }

private:
    QList<RWPluginClass> m_classes;
};
