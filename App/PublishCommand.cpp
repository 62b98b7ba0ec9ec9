/*
 * Publishes one site document from the command line, without a window. run checks the arguments
 * first, then reads the document, registers it with the application for the length of the export,
 * and takes it out again before reporting. The report goes to standard output and problems to
 * standard error. Bad arguments answer 2 through usage before anything is read or written; a
 * document that cannot be opened or an incomplete export answers 1.
 */
#include "PublishCommand.h"

#include "Host/RWApplication.h"
#include "Host/RWDocumentFile.h"
#include "Host/SiteExporter.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryProduct.h"

#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

#include <cstring>

namespace {

// Made on first use and shared by later calls. The stream buffers, so run flushes it before it
// returns.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Answers the exit code for bad arguments, so that run can return the call itself.
int usage(const QString &problem)
{
    err() << "vantory-host publish: " << problem << "\n"
          << "usage: vantory-host publish DOCUMENT --out FOLDER [--mode publish|export|preview|masterStyle] "
             "[--base URL]\n";
    err().flush();
    return 2;
}

} // namespace

bool PublishCommand::matches(int argc, char **argv)
{
    // The count is tested first, because without arguments argv[1] is a null pointer.
    return argc > 1 && std::strcmp(argv[1], "publish") == 0;
}

int PublishCommand::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("document"), QStringLiteral("The site document to publish."));
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Output folder (or --out)."),
                                 QStringLiteral("[folder]"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                       QStringLiteral("folder"));
    const QCommandLineOption modeOption(QStringLiteral("mode"), QStringLiteral("publish, export or preview."),
                                        QStringLiteral("mode"), QStringLiteral("publish"));
    const QCommandLineOption baseOption(QStringLiteral("base"), QStringLiteral("The site's address."),
                                        QStringLiteral("url"));
    parser.addOptions({outOption, modeOption, baseOption});
    // The parser skips its first entry as the program's name. The arguments here begin after
    // "publish", so a name is put in front, or the document would be lost. parse reports an error
    // back, where process would end the program.
    if (!parser.parse(QStringList{QStringLiteral("vantory-host")} + arguments)) {
        return usage(parser.errorText());
    }
    const QStringList positional = parser.positionalArguments();
    // The folder may be given in one way only: "a.vsite site" and "a.vsite --out site" pass, while
    // "a.vsite site --out other" is refused.
    if (positional.isEmpty() || positional.size() > 2 ||
        (positional.size() == 2 && parser.isSet(outOption))) {
        return usage(QStringLiteral("give one site document and one output folder"));
    }
    // With neither form given, the option's value is empty and the next test refuses it.
    const QString output = positional.size() == 2 ? positional.at(1) : parser.value(outOption);
    if (output.isEmpty()) {
        return usage(QStringLiteral("--out FOLDER is required"));
    }
    const QString mode = parser.value(modeOption);
    if (!SiteExporter::isKnownMode(mode)) {
        return usage(QStringLiteral("unknown mode '%1'").arg(mode));
    }

    ZNTVantoryProduct::registerClass();
    ZNTVantory::registerPluginClass();

    const QString documentPath = positional.first();
    QString error;
    const RWDocumentPtr document = RWDocumentFile::read(documentPath, &error);
    if (!document) {
        err() << "vantory-host publish: cannot open " << documentPath << ": " << error << "\n";
        err().flush();
        return 1;
    }

    // An open document, as in the editor: export notifications reach every open page.
    RWApplication::shared().addWindow(document);
    SiteExporter exporter(document);
    // Set only when given, so that without --base the exporter keeps its own choice of address.
    if (parser.isSet(baseOption)) {
        exporter.setBaseURL(parser.value(baseOption));
    }
    const QString folder = QDir(output).absolutePath();
    const SiteExporter::Result result = exporter.exportSite(folder, mode);
    // Plug-ins hear of the closing after the export has finished with them and while the document
    // is still registered. Pages without a plug-in are passed over.
    for (const RWPagePtr &page : document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin()) {
            plugin->unloadPluginOnDocumentClose();
        }
    }
    RWApplication::shared().removeWindowsOfDocument(document);

    // Printed for a failed export too, so that the files which did get written are listed before
    // the problems.
    out() << "Site '" << document->siteTitle() << "' (" << mode << ") written to " << folder << "\n";
    for (const QString &page : result.pageFiles) {
        out() << "  page    " << page << "\n";
    }
    for (const QString &plugin : result.pluginFolders) {
        out() << "  folder  " << QDir(folder).relativeFilePath(plugin) << "\n";
    }
    out() << result.pageFiles.size() << " page(s), " << result.pluginFolders.size() << " plug-in folder(s), "
          << result.resourceFiles << " resource file(s); " << result.files << " file(s) written, "
          << result.bytes << " bytes\n";
    // Flushed before the problems are written, so that they follow the report when both streams
    // share a terminal.
    out().flush();
    if (!result.ok) {
        for (const QString &problem : result.problems) {
            err() << "vantory-host publish: " << problem << "\n";
        }
        err() << "vantory-host publish: the site was not written completely\n";
        err().flush();
        return 1;
    }
    return 0;
}
