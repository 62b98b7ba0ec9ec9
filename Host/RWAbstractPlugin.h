#pragma once
// The host's plug-in base class. The host calls the instance hooks below on the main thread;
// the plug-in calls the base services (page changed, settings request, its document, page,
// temporary folder and the site's resources). Class-level hooks go through RWPluginClass.

#include "Platform/Object.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QObject;
class QWidget;
class RWDocument;
class RWPage;

class RWAbstractPlugin : public Object {
public:
    RWAbstractPlugin() = default;
    ~RWAbstractPlugin() override;

    // Lifecycle hooks.
    virtual void documentWasLoaded() {}
    virtual void pluginWasSelected() {}
    virtual void unloadPluginOnDocumentClose() {}

    // The page's two views; none when the plug-in has no such view.
    virtual QWidget *userInteractionAndEditingView() { return nullptr; }
    virtual QWidget *optionsAndConfigurationView() { return nullptr; }
    // The plug-in that serves a styled-text view whose delegate it is.
    virtual std::shared_ptr<RWAbstractPlugin> pluginForStyledTextView(QObject *view);

    // Page HTML and export hooks; no value means the plug-in gives nothing for that part.
    virtual std::optional<QString> contentHTML(const DictionaryPtr &params);
    virtual std::optional<QString> sidebarHTML(const DictionaryPtr &params);
    virtual std::optional<QString> pageContentHeaders(const DictionaryPtr &params);
    virtual std::optional<QString> pageContentPrefix(const DictionaryPtr &params);
    virtual QStringList extraFilesNeededInExportFolder(const DictionaryPtr &params);
    // Empty texts leave the host's defaults.
    virtual QString overrideFileExtension() const { return {}; }
    virtual QString shortName() const { return {}; }
    virtual QString defaultFolderName() const { return {}; }
    virtual quint64 normaliseImages() { return 0; }
    virtual void cancelExport() {}

    // Base services.
    // Marks the plug-in's page changed in its document.
    virtual void broadcastPluginChanged();
    // Asks the host to show the plug-in's settings (the page inspector).
    void broadcastPluginSettingsRequest();
    std::shared_ptr<RWDocument> document() const;
    std::shared_ptr<RWPage> page() const;
    // The id of the plug-in's page; empty while the plug-in has no page.
    QString uniqueID() const;
    // A temporary folder of this plug-in for `name`; it may not exist yet, but the root it lies
    // in is made so that only the user can enter it. Empty when an existing root cannot be.
    QString tempFilesDirectory(const QString &name) const;
    // The site's resources: dictionaries with "Name" and "Identifier".
    ArrayPtr resourceInfoList() const;

    // The base class's own archive state (the page the plug-in belongs to is the host's).
    void encodeWithCoder(KeyedArchiver &coder) const override { Q_UNUSED(coder); }

    // Host side: the page that holds the plug-in (kept weakly, the page holds the plug-in).
    void setPage(const std::shared_ptr<RWPage> &page) { m_page = page; }
    // Root of every plug-in's temporary folders (tests point it elsewhere).
    static void setTempFilesRoot(const QString &path);
    static QString tempFilesRoot();

private:
    std::weak_ptr<RWPage> m_page;
};

using RWAbstractPluginPtr = std::shared_ptr<RWAbstractPlugin>;
