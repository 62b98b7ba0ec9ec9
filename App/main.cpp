// vantory-host: the host application. Without a command it opens site documents in windows
// (the built-in demo site when none is given); the commands do the same jobs headless.

#include "DocumentWindow.h"
#include "HostCommands.h"
#include "PublishCommand.h"

#include "Platform/Alert.h"
#include "Platform/Log.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/AlertPresenter.h"
#include "Platform/Widgets/FileDialogPanelPresenter.h"
#include "Platform/Widgets/WebEngineSandbox.h"
#include "Source/Editor/ZNTVantoryOptionsViewRegistration.h"
#include "Source/Import/Sheet/ZNTVantoryImportSheetRegistration.h"
#include "Source/Services/ZNTVantoryServices.h"
#include "Source/Services/ZNTVantorySheetOpenerRegistration.h"
#include "Source/ZNTVantory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// isHeadless looks for these words among the arguments. A new command needs an entry here to run
// without a display, and a branch in main to run at all.
const QStringList kCommands = {QStringLiteral("list"), QStringLiteral("make-demo"),
                               QStringLiteral("publish")};

// Printed on standard output when asked for, and on standard error below the message when the
// arguments are wrong.
QString helpText()
{
    return QStringLiteral(
        "Usage: vantory-host [options] [FILE...]\n"
        "       vantory-host COMMAND [options] ARGUMENTS\n"
        "\n"
        "Opens site documents (.vsite) in windows; without FILE, the built-in demo site.\n"
        "\n"
        "Commands:\n"
        "  list FILE                 Print the site's pages, their plug-ins and resources.\n"
        "  make-demo OUT             Write the demo site document to OUT.\n"
        "  publish FILE FOLDER       Export the site into FOLDER (or --out FOLDER).\n"
        "\n"
        "Options:\n"
        "  --out FOLDER              The folder publish writes the site into.\n"
        "  --mode MODE               Export mode of publish: publish (default), export,\n"
        "                            preview or masterStyle.\n"
        "  --base URL                The site's address for publish (else the document's).\n"
        "  --screenshot PNG          Open the window, save a picture of it to PNG and quit.\n"
        "  -h, --help                Show this help.\n"
        "  -v, --version             Show the version of the shop plug-in.\n");
}

// Reads the raw arguments because it has to answer before QApplication exists, and the platform is
// chosen when that is made. A match at any position is enough.
bool isHeadless(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (kCommands.contains(arg) || arg == QLatin1String("-h") || arg == QLatin1String("--help") ||
            arg == QLatin1String("-v") || arg == QLatin1String("--version"))
            return true;
        // A picture of the window needs no screen either, when there is none.
        if (arg == QLatin1String("--screenshot") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return true;
    }
    return false;
}

} // namespace

// The order of the steps matters: platform and sandbox are settled before QApplication is made,
// publish is split off before the general parser could refuse its options, and plug-ins are
// registered before a command or window uses them. Exit codes are 0 for done, 1 for a failed job
// and 2 for bad arguments.
int main(int argc, char **argv)
{
    // The commands need no display.
    const bool headless = isHeadless(argc, argv);
    // A platform already chosen in the environment is kept, even for a headless run.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settled before the web engine starts: as root it would end the program at the first web
    // view (and the document with it) unless its sandbox is off.
    const WebEngineSandbox::Decision sandbox = WebEngineSandbox::prepare();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantory-host"));
    QApplication::setOrganizationName(QStringLiteral("Vantory"));

    // publish has options of its own.
    if (PublishCommand::matches(argc, argv))
        return PublishCommand::run(QApplication::arguments().mid(2));

    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    // Lets options follow the files, so that "site.vsite --screenshot a.png" reads a.png as the
    // option's value and not as a second document.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window."), QStringLiteral("PNG"));
    parser.addOptions({help, version, screenshot});
    // parse leaves the handling of an error to this code, so the message comes with the full help
    // text and the exit code is 2.
    if (!parser.parse(QApplication::arguments())) {
        err << parser.errorText() << "\n\n" << helpText();
        return 2;
    }
    if (parser.isSet(help)) {
        out << helpText();
        return 0;
    }

    // Help has already returned by now. The version, the commands and the windows below all run
    // after these registrations.
    HostCommands::registerPlugins();
    registerSheetOpeners();
    registerImportSheetOpener();
    registerOptionsView();
    if (parser.isSet(version)) {
        out << ZNTVantory::versionString(true) << Qt::endl;
        return 0;
    }

    const QStringList args = parser.positionalArguments();
    // value(0) is an empty string when no argument is left. That matches no command, and the run
    // goes on to the demo site.
    const QString command = args.value(0);
    // Answers the exit code, so that a branch can return either a command's result or this call.
    auto usage = [&](const QString &text) {
        err << text << "\n\n" << helpText();
        return 2;
    };
    // The command word is itself one of the arguments: "list a.vsite" makes two, which leaves
    // exactly one file.
    if (command == QLatin1String("list"))
        return args.size() == 2 ? HostCommands::list(args.at(1), out, err)
                                : usage(QStringLiteral("list needs one FILE."));
    if (command == QLatin1String("make-demo"))
        return args.size() == 2 ? HostCommands::makeDemo(args.at(1), out, err)
                                : usage(QStringLiteral("make-demo needs OUT."));

    // Only windows get the feed clients; an unattended picture run polls no news server.
    if (!parser.isSet(screenshot))
        registerServices();
    // A picture run is unattended: an alert (a document that cannot be opened) goes to the
    // log instead of a dialog nobody can answer.
    if (!parser.isSet(screenshot))
        AlertPresenter::install(std::make_shared<QtAlertPresenter>());
    // File panels are left out of a picture run for the same reason as alerts.
    if (!parser.isSet(screenshot))
        PanelPresenter::install(std::make_shared<FileDialogPanelPresenter>());
    // Only runs that go on to open windows get here, so the commands do not log this.
    if (!sandbox.sandboxed)
        Log::write(QStringLiteral("Vantory: web pages run without the web engine's sandbox: %1")
                       .arg(sandbox.reason));
    QList<DocumentWindow *> windows;
    // The demo opens only when no file was named. It does not stand in for a named file that fails
    // to open.
    if (args.isEmpty()) {
        if (DocumentWindow *window = DocumentWindow::openDemo())
            windows << window;
    }
    for (const QString &path : args) {
        // A document that does not open is left out and the rest still follow: of two files with
        // one unreadable, one window remains.
        if (DocumentWindow *window = DocumentWindow::openFile(path))
            windows << window;
    }
    // Without a window nothing would end the event loop, so the program stops here with a failure.
    if (windows.isEmpty())
        return 1;

    if (parser.isSet(screenshot)) {
        const QString png = parser.value(screenshot);
        QTimer::singleShot(300, &app, [&] {
            const bool saved = windows.first()->grab().save(png, "PNG");
            if (!saved)
                err << "Cannot write " << png << Qt::endl;
            AlertPresenter::install({});
            for (DocumentWindow *window : windows)
                window->document()->clearChanges();
            QApplication::closeAllWindows();
            QApplication::exit(saved ? 0 : 1);
        });
    }
    const int code = QApplication::exec();
    // Taken out while the application object still exists, since that goes when main returns.
    AlertPresenter::install({});
    return code;
}
