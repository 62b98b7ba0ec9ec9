#include "RWAbstractPlugin.h"

#include "FolderCopy.h"
#include "RWDocument.h"
#include "RWPage.h"
#include "RWSiteResource.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString &tempRoot()
{
    static QString root;
    return root;
}
} // namespace

RWAbstractPlugin::~RWAbstractPlugin() = default;

std::shared_ptr<RWAbstractPlugin> RWAbstractPlugin::pluginForStyledTextView(QObject *view)
{
    Q_UNUSED(view);
    return {};
}

std::optional<QString> RWAbstractPlugin::contentHTML(const DictionaryPtr &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> RWAbstractPlugin::sidebarHTML(const DictionaryPtr &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> RWAbstractPlugin::pageContentHeaders(const DictionaryPtr &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> RWAbstractPlugin::pageContentPrefix(const DictionaryPtr &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

QStringList RWAbstractPlugin::extraFilesNeededInExportFolder(const DictionaryPtr &params)
{
    Q_UNUSED(params);
    return {};
}

void RWAbstractPlugin::broadcastPluginChanged()
{
    const std::shared_ptr<RWPage> myPage = page();
    if (!myPage)
        return;
    if (const std::shared_ptr<RWDocument> doc = myPage->document())
        doc->pluginChanged(myPage);
    else
        myPage->setChanged(true);
}

void RWAbstractPlugin::broadcastPluginSettingsRequest()
{
    const std::shared_ptr<RWPage> myPage = page();
    if (!myPage)
        return;
    if (const std::shared_ptr<RWDocument> doc = myPage->document())
        doc->pluginSettingsRequested(myPage);
}

std::shared_ptr<RWDocument> RWAbstractPlugin::document() const
{
    const std::shared_ptr<RWPage> myPage = page();
    return myPage ? myPage->document() : nullptr;
}

std::shared_ptr<RWPage> RWAbstractPlugin::page() const
{
    return m_page.lock();
}

QString RWAbstractPlugin::uniqueID() const
{
    const std::shared_ptr<RWPage> myPage = page();
    return myPage ? myPage->uniqueID() : QString();
}

QString RWAbstractPlugin::tempFilesDirectory(const QString &name) const
{
    // The plug-ins keep a site's secrets there (its mail password, its storage key): no other
    // user of the machine may enter the root. None in a root that others can enter; a root
    // that cannot be made at all the plug-in fails to make too, and says so itself.
    QString error;
    if (!FolderCopy::makePrivateFolder(tempFilesRoot(), &error) && QFileInfo(tempFilesRoot()).isDir()) {
        Log::write(QStringLiteral("No temporary folder for plug-ins: %1").arg(error));
        return {};
    }
    // One folder per page of an open document (kept between its exports): page ids repeat in
    // a copied document. A plug-in without a page gets its own.
    QString owner = uniqueID();
    if (owner.isEmpty())
        owner = QStringLiteral("plugin-%1").arg(quintptr(this), 0, 16);
    else if (const std::shared_ptr<RWDocument> doc = document())
        owner.prepend(doc->temporaryFolderName() + QLatin1Char('/'));
    return QDir::cleanPath(tempFilesRoot() + QLatin1Char('/') + owner + QLatin1Char('/') + name);
}

ArrayPtr RWAbstractPlugin::resourceInfoList() const
{
    auto list = Array::create();
    const std::shared_ptr<RWDocument> doc = document();
    if (!doc)
        return list;
    for (const RWSiteResourcePtr &resource : doc->resources()->allResources()) {
        list->append(Dictionary::create({{QStringLiteral("Name"), resource->name()},
                                         {QStringLiteral("Identifier"), resource->identifier()}}));
    }
    return list;
}

void RWAbstractPlugin::setTempFilesRoot(const QString &path)
{
    tempRoot() = path;
}

QString RWAbstractPlugin::tempFilesRoot()
{
    // In the user's own cache folder, not in the shared /tmp where another user could place
    // the folder (or a link) first; it persists between exports like the host's.
    if (tempRoot().isEmpty()) {
        tempRoot() = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/vantory-host/plugins");
    }
    return tempRoot();
}
