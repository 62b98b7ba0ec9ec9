/*
 * Runs the command-line jobs: each one reads or builds a document, works on it, closes it and
 * returns 0, or returns 1 with the reason written to the error stream. Reading a document depends
 * on the plug-in classes being registered first. Both jobs share one closing step, which a
 * document must reach on its failure path too once it exists.
 */
#include "HostCommands.h"

#include "DemoSite.h"

#include "Host/RWApplication.h"
#include "Host/RWDocumentFile.h"
#include "Host/RWPluginClass.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/Editor/ZNTVantoryEditorViews.h"
#include "Source/ZNTVantory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace HostCommands {
namespace {

// The plug-ins' objects hold the model; closing the document ends them.
void closeDocument(const RWDocumentPtr &document)
{
    for (const RWPagePtr &page : document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin())
            plugin->unloadPluginOnDocumentClose();
    }
    // Comes after the loop, so the plug-ins are told of the close while the host still lists the
    // document's windows.
    RWApplication::shared().removeWindowsOfDocument(document);
}

} // namespace

void registerPlugins()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the work starts, so a nested call during set-up returns at once.
    registered = true;
    // The editor's transformers, formatters and factories first: the plug-in's set-up uses them.
    registerEditorValueTransformers();
    registerEditorViews();
    ZNTVantory::registerPluginClass();
    for (const RWPluginClass &pluginClass : RWPluginRegistry::shared().pluginClasses()) {
        // The set-up function is optional, and calling an empty one would throw.
        if (pluginClass.initializeClass)
            pluginClass.initializeClass(Value(QStringLiteral("vantory-host")));
    }
}

QString demoDocumentPath()
{
    return QStringLiteral(":/examples/demo.vsite");
}

int list(const QString &path, QTextStream &out, QTextStream &err)
{
    QString error;
    const RWDocumentPtr document = RWDocumentFile::read(path, &error);
    if (!document) {
        err << error << Qt::endl;
        return 1;
    }
    RWApplication::shared().addWindow(document);
    out << "Site: " << document->siteTitle() << " <" << document->siteURL() << ">" << Qt::endl;
    out << "Pages:" << Qt::endl;
    for (const RWPagePtr &page : document->pages()) {
        // Folder "shop" and file "index.html" print as "shop/index.html"; an empty folder prints
        // "index.html" alone, without a leading slash.
        const QString place = page->folder().isEmpty() ? page->fileName()
                                                       : page->folder() + QLatin1Char('/') + page->fileName();
        out << "  " << page->title() << " (" << place << ")";
        // The shop class is tested first because the next branch would accept it too. A stored
        // class name without a plug-in object is reported as not loaded, and a page with neither
        // ends after its place.
        if (const auto shop = std::dynamic_pointer_cast<ZNTVantory>(page->plugin()))
            out << ": shop page, " << shop->products()->count() << " products";
        else if (page->plugin())
            out << ": " << page->plugin()->className();
        else if (!page->storedPluginClass().isEmpty())
            out << ": " << page->storedPluginClass() << " (not loaded)";
        out << Qt::endl;
    }
    out << "Resources: " << document->resources()->allResources().size() << Qt::endl;
    closeDocument(document);
    return 0;
}

int makeDemo(const QString &path, QTextStream &out, QTextStream &err)
{
    QString error;
    const RWDocumentPtr document = DemoSite::build(&error);
    if (!document) {
        err << "The demo cannot be made: " << error << Qt::endl;
        return 1;
    }
    // The result is kept so that the document is closed whether or not writing succeeded.
    const bool ok = RWDocumentFile::write(*document, path, &error);
    closeDocument(document);
    if (!ok) {
        err << error << Qt::endl;
        return 1;
    }
    out << "Wrote " << QFileInfo(path).absoluteFilePath() << Qt::endl;
    return 0;
}

} // namespace HostCommands
