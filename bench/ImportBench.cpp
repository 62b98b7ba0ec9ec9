// Import benchmark of the engine alone (a sink that leaves the log view out): exports a
// catalogue as CSV text, then runs the analysis and the real pass through the import queue
// twice: onto an empty page (every product created) and onto the catalogue itself (every
// product, version, option and value edited on the main thread).
//
//   ImportBench [--products N]

#include "BenchCatalogue.h"
#include "BenchOptions.h"

#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/Import/ZNTVantoryImportEngine.h"
#include "Source/Import/ZNTVantoryImportSink.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Source/ZNTVantoryProduct.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>

#include <atomic>
#include <cstdio>

namespace {

// Counts what the sheet would show; logged lines cost what the sheet's cache costs.
class CountingSink final : public ZNTVantoryImportSink {
public:
    void log(const StyledLog &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_cache.append(text);
        bytes += text.size();
        lines += text.lineCount() - 1;
    }
    void setCached(bool) override {}
    void flushCache() override
    {
        QMutexLocker lock(&m_mutex);
        m_cache = StyledLog();
    }
    void clearLog() override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void rowsParsed(const QList<ZNTVantoryCSVRow> &, const QStringList &) override {}
    void setImportState(ZNTVantoryImportState) override {}
    void addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products) override
    {
        added += int(products.size());
    }

    qint64 lines = 0;
    qint64 bytes = 0;
    int added = 0;

private:
    QMutex m_mutex;
    StyledLog m_cache;
};

void waitFor(const ZNTVantoryImportEngine &engine)
{
    QEventLoop loop;
    while (engine.isBusy())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void run(const char *title, const QString &csv, const ArrayPtr &page)
{
    auto sink = std::make_shared<CountingSink>();
    auto engine = ZNTVantoryImportEngine::create(sink);
    QElapsedTimer timer;
    timer.start();
    engine->startAnalysis(csv, page);
    waitFor(*engine);
    const double analysis = double(timer.nsecsElapsed()) / 1e9;
    timer.restart();
    engine->startImport();
    waitFor(*engine);
    const double import = double(timer.nsecsElapsed()) / 1e9;
    std::printf("%-22s parse+analysis %7.3f s   import %7.3f s   %lld log lines (%.1f MB UTF-8), %d added\n",
                title, analysis, import, static_cast<long long>(sink->lines), double(sink->bytes) / 1e6,
                sink->added);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = BenchOptions::number(args, QStringLiteral("--products"), 5000);

    const ArrayPtr catalogue = BenchCatalogue::makeCatalogue(count);
    const QString csv = ZNTVantoryCSVExporter(catalogue, QUrl()).csvText();
    std::printf("%d products, %.1f MB of CSV text\n", count, double(csv.size()) * 2 / 1e6);
    run("onto an empty page", csv, Array::create());
    run("onto the same products", csv, catalogue);
    return 0;
}
