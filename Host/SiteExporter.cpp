/*
 * Writes a site in two stages, first the pages with their plug-ins' files, then the resources,
 * while one Result gathers counts and failures. exportSite drives the stages and asks goOn before
 * each step; a failed page or resource is recorded by fail and the export carries on, whereas a
 * cancel stops it. The paths handed to plug-ins and the paths written to come from the same
 * parameters, so both sides agree on where a page lives. Names are checked before they become part
 * of a path.
 */
#include "SiteExporter.h"

#include "FolderCopy.h"
#include "RMHTML.h"
#include "RWNotifications.h"
#include "RWPluginClass.h"
#include "RWSiteResource.h"

#include "Platform/Dictionary.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// "masterStyle" counts as a preview: it posts no site notifications and keeps plug-in folders
// beside the page.
bool isPreviewMode(const QString &mode)
{
    return mode == QLatin1String("preview") || mode == QLatin1String("masterStyle");
}

// A name that cannot step out of its folder.
bool isPlainName(const QString &name)
{
    // Both kinds of slash are refused, so "a\b" fails on any platform, as does a name with a null
    // character.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

bool isPlainPath(const QString &path)
{
    // Empty parts are skipped, so "" (the root) and "a//b" pass, while "a/../b" fails on its
    // middle part and "/a" on the leading slash.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return std::all_of(parts.begin(), parts.end(), isPlainName) && !path.startsWith(u'/');
}

QString pageExtension(const RWPage &page)
{
    const RWAbstractPluginPtr plugin = page.plugin();
    // A page without a plug-in, or whose plug-in names no extension, becomes an .html file.
    const QString extension = plugin ? plugin->overrideFileExtension() : QString();
    return extension.isEmpty() ? QStringLiteral("html") : extension;
}

// The folder word under rw_common/plugins. The page parameters and the copying of plug-in folders
// both take it from here and must agree, or pages would link to a folder that was not written.
// With no default name, the class name "TillboxPlugin" gives "tillboxplugin".
QString pluginFolderWord(const RWAbstractPlugin &plugin)
{
    const QString word = plugin.defaultFolderName();
    return word.isEmpty() ? plugin.className().toLower() : word;
}

} // namespace

SiteExporter::SiteExporter(RWDocumentPtr document)
    : m_document(std::move(document))
{}

bool SiteExporter::isKnownMode(const QString &mode)
{
    return isPreviewMode(mode) || mode == QLatin1String("export") || mode == QLatin1String("publish");
}

bool SiteExporter::isUsableFolder(const QString &folder)
{
    return isPlainPath(folder);
}

bool SiteExporter::isUsableName(const QString &name)
{
    return isPlainName(name);
}

DictionaryPtr SiteExporter::parametersForPage(const RWPage &page, const QString &outputFolder,
                                              const QString &mode) const
{
    // For output folder "/out", page folder "shop" and file name "index" with no special
    // extension, path is "/out/shop", filesfoldername "index_files", name "index.html" and
    // location "shop". A document is needed when no base address was set, as its own address is
    // then read.
    const QString folder = page.folder();
    const QString pagePath = folder.isEmpty() ? outputFolder : outputFolder + u'/' + folder;
    const RWAbstractPluginPtr plugin = page.plugin();
    const QString word = plugin ? pluginFolderWord(*plugin) : QString();
    return Dictionary::create(
        {{"mode", mode},
         {"filesfoldername", page.fileName() + QStringLiteral("_files")},
         {"path", QDir::cleanPath(pagePath)},
         {"plugincommonpath", RMHTML::pathToRoot(&page) + QStringLiteral("rw_common/plugins/") + word},
         {"commonpathsrelative", false},
         {"location", folder},
         {"base", m_base.isEmpty() ? m_document->siteURL() : m_base},
         {"name", page.fileName() + u'.' + pageExtension(page)}});
}

SiteExporter::Result SiteExporter::exportSite(const QString &outputFolder, const QString &mode)
{
    Result result;
    if (!m_document) {
        fail(result, QStringLiteral("no document to export"));
        return result;
    }
    if (!isKnownMode(mode)) {
        fail(result, QStringLiteral("unknown export mode '%1' (use preview, export or publish)").arg(mode));
        return result;
    }
    // Made absolute once, so that every later path, and the relative page file names in the
    // result, start from the same root.
    const QString root = QDir(outputFolder).absolutePath();
    if (!QDir().mkpath(root)) {
        fail(result, QStringLiteral("could not create the output folder %1").arg(root));
        return result;
    }

    // A preview is no site export: plug-ins that record a publish when a site export ends
    // must not hear of one.
    const bool siteExport = !isPreviewMode(mode);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (siteExport) {
        center.postNotification(kRWExporterSiteExportDidStart, m_document.get());
    }
    // The lists are taken after the start notification, so changes its observers make to the
    // document are included.
    const QList<RWPagePtr> pages = m_document->pages();
    const RWSiteFolderPtr resources = m_document->resources();
    // With 3 pages and 5 resources the total is 8; the handler hears 0 to 7 before the steps and 8
    // of 8 at the end.
    const int total = int(pages.size() + (resources ? resources->allResources().size() : 0));
    int done = 0;
    for (const RWPagePtr &page : pages) {
        if (!goOn(done, total, page->title(), result)) {
            break;
        }
        exportPage(page, root, mode, result);
        // Counted even when the page failed, since done measures steps taken, not successes.
        ++done;
    }
    // Failed pages do not keep the resources from being written; only a cancel does.
    if (!result.cancelled) {
        writeResources(root, result, done, total);
    }
    result.ok = result.problems.isEmpty() && !result.cancelled;
    // The end is a published site: plug-ins record their first publish when they hear it, so
    // a cancelled or failed export, which left the site incomplete, does not post it.
    if (siteExport && result.ok) {
        center.postNotification(kRWExporterSiteExportDidEnd, m_document.get());
    }
    // The closing call also comes after an export with failures, and its answer is ignored, as
    // nothing is left to cancel.
    if (!result.cancelled && m_progress) {
        m_progress(total, total, QString());
    }
    return result;
}

bool SiteExporter::goOn(int done, int total, const QString &step, Result &result)
{
    // Once cancelled, the handler is not asked again and the plug-ins are not told twice.
    if (result.cancelled) {
        return false;
    }
    if (!m_progress || m_progress(done, total, step)) {
        return true;
    }
    result.cancelled = true;
    // Reaches the plug-ins of all pages, including those already exported and those not yet
    // reached.
    for (const RWPagePtr &page : m_document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin()) {
            plugin->cancelExport();
        }
    }
    return false;
}

void SiteExporter::exportPage(const RWPagePtr &page, const QString &root, const QString &mode, Result &result)
{
    // Checked before anything is posted or created, so a refused page has neither a start nor an
    // end notification.
    if (!isPlainPath(page->folder()) || !isPlainName(page->fileName())) {
        fail(result, QStringLiteral("page '%1' has an unusable folder or file name ('%2', '%3')")
                         .arg(page->title(), page->folder(), page->fileName()));
        return;
    }
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The same page information goes with the start and the end; from here on each way out posts
    // the end, so observers can pair them.
    const auto userInfo = Dictionary::create({{"page", page}});
    center.postNotification(kRWExporterPageExportDidStart, m_document.get(), userInfo);

    const DictionaryPtr params = parametersForPage(*page, root, mode);
    // Read back from the parameters rather than built again, so the files land where the plug-in
    // was told they would.
    const QString pageFolder = params->string(QStringLiteral("path"));
    const QString filesFolder = pageFolder + u'/' + params->string(QStringLiteral("filesfoldername"));
    // The plug-in writes pictures of its texts into the page's files folder: the folders on
    // the way are real ones of the site before it is asked.
    QString error;
    if (!FolderCopy::makeFolder(root, pageFolder, &error) || !FolderCopy::removeLink(filesFolder, &error)) {
        fail(result, QStringLiteral("could not create the page folder %1: %2").arg(pageFolder, error));
        center.postNotification(kRWExporterPageExportDidEnd, m_document.get(), userInfo);
        return;
    }
    QString prefix;
    QString head;
    QString body;
    if (const RWAbstractPluginPtr plugin = page->plugin()) {
        // Images are normalised before any content is requested. The body is then asked for first,
        // followed by the headers and the prefix, although the prefix comes first in the page; a
        // hook that answers nothing leaves its part empty.
        plugin->normaliseImages();
        body = plugin->contentHTML(params).value_or(QString());
        head = plugin->pageContentHeaders(params).value_or(QString());
        prefix = plugin->pageContentPrefix(params).value_or(QString());
        for (const QString &file : plugin->extraFilesNeededInExportFolder(params)) {
            // Created only when there is an extra file to hold. A file that cannot be copied is
            // recorded and the next one is still tried.
            if (!FolderCopy::makeFolder(root, filesFolder, &error) ||
                !FolderCopy::copy(file, filesFolder + u'/' + QFileInfo(file).fileName(), &error,
                                  &result.files, &result.bytes)) {
                fail(result, error);
            }
        }
        // A preview keeps the plug-in's folders in the page's own files folder; a site export puts
        // them in one place, shared by all pages whose plug-ins have the same folder word.
        const QString target = isPreviewMode(mode)
                                   ? filesFolder
                                   : root + QStringLiteral("/rw_common/plugins/") + pluginFolderWord(*plugin);
        copyPluginFolders(*plugin, params, root, target, result);
    }
    // The prefix goes before the doctype. Only the title is escaped; headers and body go in as the
    // plug-in's HTML. The four texts are filled in by a single arg call, so a "%1" inside a body
    // stays as it is, where chained calls would replace it.
    const QString html =
        QStringLiteral("%1<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%2</title>\n%3\n</head>\n<body>\n%4\n</body>\n</html>\n")
            .arg(prefix, page->title().toHtmlEscaped(), head, body);
    const QString file = pageFolder + u'/' + params->string(QStringLiteral("name"));
    // Listed only once written, so pageFiles names no page that failed.
    if (writeFile(file, html.toUtf8(), result)) {
        result.pageFiles.append(QDir(root).relativeFilePath(file));
    }
    center.postNotification(kRWExporterPageExportDidEnd, m_document.get(), userInfo);
}

void SiteExporter::copyPluginFolders(const RWAbstractPlugin &plugin, const DictionaryPtr &params,
                                     const QString &root, const QString &target, Result &result)
{
    // This hook belongs to the plug-in class and names whole folders, unlike the instance's hook
    // of the same name, whose single files exportPage copies. A class that is not registered or
    // has no such hook adds nothing.
    const RWPluginClass *pluginClass = RWPluginRegistry::shared().pluginClass(plugin.className());
    if (!pluginClass || !pluginClass->extraFilesNeededInExportFolder) {
        return;
    }
    const std::optional<QStringList> folders = pluginClass->extraFilesNeededInExportFolder(params);
    if (!folders) {
        return;
    }
    QString error;
    // An empty list creates no target folder; if the target cannot be made, none of the folders is
    // tried.
    if (!folders->isEmpty() && !FolderCopy::makeFolder(root, target, &error)) {
        fail(result, error);
        return;
    }
    for (const QString &folder : *folders) {
        // Only the last part of the source path is kept: "/plugin/css" becomes "css" under the
        // target.
        const QString destination = target + u'/' + QFileInfo(folder).fileName();
        // The site gets the folder as the plug-in made it: what it no longer holds goes.
        if (!FolderCopy::replace(folder, destination, &error, &result.files, &result.bytes)) {
            fail(result, error);
            continue;
        }
        result.pluginFolders.append(destination);
    }
}

void SiteExporter::writeResources(const QString &root, Result &result, int &done, int total)
{
    const RWSiteFolderPtr resources = m_document->resources();
    if (!resources) {
        return;
    }
    for (const RWSiteResourcePtr &resource : resources->allResources()) {
        // The handler gets the count before this resource, and done moves on even if the resource
        // is then refused or fails.
        if (!goOn(done++, total, resource->name(), result)) {
            return;
        }
        // A direct child of the top folder has an empty path and goes straight into "resources".
        const QString folder = resources->folderPathOfResource(resource->identifier()).value_or(QString());
        if (!isPlainPath(folder) || !isPlainName(resource->name())) {
            fail(result, QStringLiteral("resource '%1' has an unusable name").arg(resource->name()));
            continue;
        }
        // A resource in "images/products" goes to "resources/images/products" under the root.
        const QString dir =
            root + QStringLiteral("/resources") + (folder.isEmpty() ? QString() : u'/' + folder);
        QString error;
        if (!FolderCopy::makeFolder(root, dir, &error)) {
            fail(result, error);
            continue;
        }
        if (writeFile(dir + u'/' + resource->name(), resource->data(), result)) {
            ++result.resourceFiles;
        }
    }
}

bool SiteExporter::writeFile(const QString &path, const QByteArray &data, Result &result)
{
    QString error;
    // A link at the path is removed first, so the data becomes a file of the site instead of going
    // where the link leads. If that fails, nothing is written.
    if (!FolderCopy::removeLink(path, &error)) {
        fail(result, error);
        return false;
    }
    if (!SaveFile::write(path, data, &error)) {
        fail(result, QStringLiteral("could not write %1: %2").arg(path, error));
        return false;
    }
    // Counted after a successful write only, so files and bytes leave out failures.
    ++result.files;
    result.bytes += data.size();
    return true;
}

void SiteExporter::fail(Result &result, const QString &problem)
{
    // The first problem stays as the user's error while later ones only join the list. A single
    // entry there is enough to make the export not ok and to hold back its end notification.
    if (result.error.isEmpty()) {
        result.error = problem;
    }
    result.problems.append(problem);
}
