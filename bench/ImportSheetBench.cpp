// Import sheet benchmark: what the author waits for. Writes product CSV files with the CSV
// writer, then runs each case in a process of its own: the real import sheet, shown offscreen
// on a main window, opens the file as the author does (open panel, read, parse, analysis pass
// into the log view) and, once it is ready, Import runs the real pass. Each case imports onto
// an empty page and onto a page that already holds the same products.
//
// One line per case, the median of the runs:
//   rows=N page=empty|same analysis_s=A import_s=B peak_rss_mb=M
// then, per case, the longest time the main thread went without turning its event loop during
// each pass (the window cannot repaint in that time) and the memory before the import.
//
// With --editor each case runs a second time with the page open in its editor, the sheet
// opened from the editor's import menu, so the new products join the editor's product list.
//
//   ImportSheetBench [--rows 10000,100000] [--runs 3] [--dir FOLDER] [--editor]
//   ImportSheetBench --case FILE ROWS empty|same [--editor]   one run, one line of figures

#include "BenchCatalogue.h"
#include "BenchOptions.h"

#include "Host/RWApplication.h"
#include "Host/RWDocument.h"
#include "Platform/Alert.h"
#include "Platform/Panels.h"
#include "Platform/Widgets/Sheet.h"
#include "Platform/Widgets/WebEngineSandbox.h"
#include "Source/Editor/ZNTVantoryContentViewController.h"
#include "Source/Editor/ZNTVantoryEditorRegistration.h"
#include "Source/Editor/ZNTVantoryEditorViews.h"
#include "Source/Editor/ZNTVantorySheetOpeners.h"
#include "Source/Import/Sheet/ZNTVantoryImportSheetRegistration.h"
#include "Source/Import/Sheet/ZNTVantoryImportWindowController.h"
#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/ZNTVantory.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMainWindow>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/resource.h>

namespace {

double peakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

double currentRssMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? double(fields.at(1).toLongLong()) * 4096.0 / (1024.0 * 1024.0) : 0;
}

// The longest interval between turns of the main thread's event loop while it is armed: a
// precise timer that should fire every 2 ms fires late by as much as the loop was blocked.
class EventLoopGaps final : public QObject {
public:
    EventLoopGaps()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void waitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

int runCase(const QString &file, int rows, const QString &page, bool throughEditor)
{
    QMainWindow mainWindow;
    mainWindow.resize(1100, 760);
    mainWindow.show();
    Sheet::setMainWindow(&mainWindow);
    auto panels = std::make_shared<ScriptedPanelPresenter>();
    PanelPresenter::install(panels);
    auto alerts = std::make_shared<ScriptedAlertPresenter>();
    AlertPresenter::install(alerts);

    const ZNTVantoryPtr plugin = ZNTVantory::init();
    if (page == QLatin1String("same"))
        plugin->setProducts(BenchCatalogue::makeCatalogue(rows));
    ZNTVantoryImportWindowController *sheet = nullptr;
    std::shared_ptr<ZNTVantoryContentViewController> editor;
    auto document = std::make_shared<RWDocument>();
    if (throughEditor) {
        RWApplication::registerHostClasses();
        ZNTVantoryProduct::registerClass();
        registerEditorValueTransformers();
        ZNTVantory::registerPluginClass();
        registerEditorViews();
        registerImportSheetOpener();
        auto shopPage = std::make_shared<RWPage>(QStringLiteral("Shop"));
        shopPage->setFolder(QStringLiteral("shop"));
        shopPage->setPlugin(plugin);
        document->addPage(shopPage);
        mainWindow.setCentralWidget(plugin->userInteractionAndEditingView());
        plugin->pluginWasSelected();
        editor = std::dynamic_pointer_cast<ZNTVantoryContentViewController>(plugin->contentViewController());
    } else {
        sheet = new ZNTVantoryImportWindowController(plugin, ZNTVantoryImportWindowController::WindowNibName);
        sheet->window();
    }
    QCoreApplication::processEvents();
    const double rssBefore = currentRssMegabytes();

    EventLoopGaps gaps;
    QElapsedTimer timer;
    panels->answerNext(OpenPanel::OKButton, {file});
    gaps.start();
    timer.start();
    if (editor) {
        editor->showImportWindowWithTag(ZNTVantoryImportWindowController::CSVImportTag);
        sheet = qobject_cast<ZNTVantoryImportWindowController *>(
            editor->sheetController(ZNTVantorySheetOpeners::ShowImportWindow).data());
    } else {
        sheet->prepareForCSVImport();
    }
    waitUntil([&] { return !sheet->isBusy() && sheet->importDataButton()->isEnabled(); });
    sheet->outputTextView()->viewport()->repaint();
    const double analysis = double(timer.nsecsElapsed()) / 1e9;
    const qint64 analysisGap = gaps.stop();
    const qsizetype analysisLines = sheet->outputTextView()->lineCount();

    gaps.start();
    timer.restart();
    sheet->importDataButton()->click();
    waitUntil([&] { return !sheet->isBusy() && sheet->doneButton()->isEnabled(); });
    sheet->outputTextView()->viewport()->repaint();
    const double import = double(timer.nsecsElapsed()) / 1e9;
    const qint64 importGap = gaps.stop();

    const int products = int(plugin->products()->count());
    if (products != rows || !alerts->shownAlerts().isEmpty()) {
        std::fprintf(stderr, "the page holds %d products after importing %d rows (%d alerts)\n", products,
                     rows, int(alerts->shownAlerts().size()));
        return 1;
    }
    std::printf("rows=%d page=%s analysis_s=%.3f import_s=%.3f peak_rss_mb=%.0f analysis_gap_ms=%lld "
                "import_gap_ms=%lld rss_before_mb=%.0f log_lines=%lld\n",
                rows, qPrintable(page), analysis, import, peakRssMegabytes(),
                static_cast<long long>(analysisGap), static_cast<long long>(importGap), rssBefore,
                static_cast<long long>(analysisLines));
    std::fflush(stdout);
    // The process ends here; tearing down a page of many products is not what is measured.
    std::_Exit(0);
}

QMap<QString, QString> figures(const QString &line)
{
    QMap<QString, QString> out;
    for (const QString &pair : line.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals > 0)
            out.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return out;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The editor holds web views: the host's rule for the engine's sandbox.
    WebEngineSandbox::prepare();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-background-networking --no-first-run");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    const bool withEditor = args.contains(QStringLiteral("--editor"));
    const int caseAt = int(args.indexOf("--case"));
    // A case prints its figures alone; the platform's notes would only fill the parent's output.
    if (caseAt > 0)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (caseAt > 0 && caseAt + 3 < args.size())
        return runCase(args.at(caseAt + 1), args.at(caseAt + 2).toInt(), args.at(caseAt + 3), withEditor);

    QList<int> rowCounts;
    for (const QString &count :
         BenchOptions::value(args, QStringLiteral("--rows"), QStringLiteral("10000,100000"))
             .split(QLatin1Char(',')))
        rowCounts << count.toInt();
    const int runs = std::max(1, BenchOptions::number(args, QStringLiteral("--runs"), 3));
    QTemporaryDir temporary;
    const QString dir = BenchOptions::folder(args, temporary.path());

    // The median of each figure over the runs of one case, each run a process of its own.
    using Figures = QMap<QString, double>;
    const auto runCases = [&](const QString &file, int rows, const QString &page, bool throughEditor) {
        QMap<QString, QList<double>> values;
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QStringList arguments{QStringLiteral("--case"), file, QString::number(rows), page};
            if (throughEditor)
                arguments << QStringLiteral("--editor");
            child.start(QCoreApplication::applicationFilePath(), arguments);
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::fprintf(stderr, "the case rows=%d page=%s failed\n", rows, qPrintable(page));
                std::exit(1);
            }
            const QMap<QString, QString> figuresOfRun =
                figures(QString::fromUtf8(child.readAllStandardOutput()));
            for (auto it = figuresOfRun.cbegin(); it != figuresOfRun.cend(); ++it)
                values[it.key()].append(it.value().toDouble());
        }
        Figures medians;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            medians.insert(it.key(), median(it.value()));
        return medians;
    };

    QStringList details;
    for (const int rows : rowCounts) {
        const QString file = QDir(dir).filePath(QStringLiteral("products-%1.csv").arg(rows));
        if (!ZNTVantoryCSVExporter(BenchCatalogue::makeCatalogue(rows), QUrl::fromLocalFile(file))
                 .exportCSV())
            return 1;
        const double megabytes = double(QFileInfo(file).size()) / 1e6;
        for (const QString &page : {QStringLiteral("empty"), QStringLiteral("same")}) {
            const Figures f = runCases(file, rows, page, false);
            std::printf("rows=%d page=%s analysis_s=%.2f import_s=%.2f peak_rss_mb=%.0f\n", rows,
                        qPrintable(page), f.value("analysis_s"), f.value("import_s"), f.value("peak_rss_mb"));
            std::fflush(stdout);
            details << QStringLiteral(
                           "  rows=%1 page=%2: file %3 MB, memory before the import %4 MB, peak %5 "
                           "times the file (%6 times over the memory before); longest main-thread "
                           "gap %7 ms in the analysis, %8 ms in the real pass; %9 log lines")
                           .arg(rows)
                           .arg(page)
                           .arg(megabytes, 0, 'f', 1)
                           .arg(f.value("rss_before_mb"), 0, 'f', 0)
                           .arg(f.value("peak_rss_mb") / megabytes, 0, 'f', 1)
                           .arg((f.value("peak_rss_mb") - f.value("rss_before_mb")) / megabytes, 0, 'f', 1)
                           .arg(f.value("analysis_gap_ms"), 0, 'f', 0)
                           .arg(f.value("import_gap_ms"), 0, 'f', 0)
                           .arg(f.value("log_lines"), 0, 'f', 0);
            if (withEditor) {
                const Figures e = runCases(file, rows, page, true);
                details << QStringLiteral(
                               "    through the editor: analysis_s=%1 import_s=%2 peak_rss_mb=%3, longest "
                               "main-thread gap %4 ms and %5 ms")
                               .arg(e.value("analysis_s"), 0, 'f', 2)
                               .arg(e.value("import_s"), 0, 'f', 2)
                               .arg(e.value("peak_rss_mb"), 0, 'f', 0)
                               .arg(e.value("analysis_gap_ms"), 0, 'f', 0)
                               .arg(e.value("import_gap_ms"), 0, 'f', 0);
            }
        }
    }
    std::printf("medians of %d runs each; per case:\n%s\n", runs,
                qPrintable(details.join(QLatin1Char('\n'))));
    return 0;
}
