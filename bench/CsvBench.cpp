// CSV benchmark: writes a catalogue of products with the CSV exporter, reads the file as the
// import sheet does (bytes checked as UTF-8, decoded a piece at a time, then the CSV reader) into rows in
// which every field's text has been made, and compares with Python's csv.DictReader, which
// makes every value too, over the same file in the same run. The reader's rows hold each
// field's decoded text as a range of the decoded file (doubled quotes undone in place), the
// form the import reads its cells in; every field is then read through its row once. The
// figure for a string of its own per field is printed beside it.
//
//   CsvBench [--products N] [--runs R] [--dir FOLDER] [--no-python]   write, parse, compare
//   CsvBench --parse FILE                                  parse only (for /usr/bin/time -v)

#include "BenchCatalogue.h"
#include "BenchOptions.h"

#include "Source/Import/ZNTVantoryCSVExporter.h"
#include "Source/Import/ZNTVantoryCSVFile.h"
#include "Source/Import/ZNTVantoryCSVParser.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"
#include "Source/ZNTVantoryProduct.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

namespace {

double megabytes(qint64 bytes)
{
    return double(bytes) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

long peakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct ParseResult {
    double readSeconds = 0;
    double parseSeconds = 0;  // decoded and parsed, every field's text made
    double textSeconds = 0;   // every field's text read through its row
    double stringSeconds = 0; // every field a QString of its own, kept (not in the total)
    qsizetype rows = 0;
    qsizetype columns = 0;
    qint64 bytes = 0;
    double total() const { return readSeconds + parseSeconds + textSeconds; }
};

ParseResult parseFile(const QString &path)
{
    ParseResult result;
    QElapsedTimer timer;
    timer.start();
    QString error;
    std::optional<QString> text = ZNTVantoryCSVFile::readUTF8(path, &error);
    if (!text) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(path), qPrintable(error));
        std::exit(1);
    }
    result.bytes = QFileInfo(path).size();
    result.readSeconds = double(timer.nsecsElapsed()) / 1e9;

    timer.restart();
    std::optional<QList<ZNTVantoryCSVRow>> rows;
    QStringList names;
    {
        // As the import does: the rows take the text, and the reader goes once it has read.
        ZNTVantoryCSVParser parser(*std::move(text), ",", true, {});
        text.reset();
        rows = parser.takeParsedRows();
        names = parser.fieldNames();
    }
    result.parseSeconds = double(timer.nsecsElapsed()) / 1e9;
    result.rows = rows ? rows->size() : 0;
    result.columns = names.size();

    // Every field's text, as the import reads its cells: its length and its characters' sum,
    // so no field goes unread.
    timer.restart();
    qsizetype units = 0;
    char16_t sum = 0;
    if (rows) {
        for (const ZNTVantoryCSVRow &row : *rows) {
            for (int c = 0; c < row.fieldCount(); ++c) {
                const QStringView field = row.fieldView(c);
                units += field.size();
                for (const QChar ch : field)
                    sum = char16_t(sum + ch.unicode());
            }
        }
    }
    result.textSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (units == 0 && sum == 0)
        std::fprintf(stderr, "no field text\n");

    // The same fields, each a QString of its own, kept, as Python keeps every row's values.
    timer.restart();
    QList<QStringList> texts;
    if (rows) {
        texts.reserve(rows->size());
        for (const ZNTVantoryCSVRow &row : *rows) {
            QStringList fields;
            fields.reserve(row.fieldCount());
            for (int c = 0; c < row.fieldCount(); ++c)
                fields.append(row.field(c));
            texts.append(std::move(fields));
        }
    }
    result.stringSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (result.rows > 0 && texts.last().value(int(names.indexOf("versionSKU2"))).isEmpty())
        std::fprintf(stderr, "rows lack versionSKU2\n");
    return result;
}

// Texts where a reader that looks back would slow down: a quoted field that is never closed,
// single colons in fields under the separator "::", and long runs of line breaks. Each is
// parsed at two sizes; a linear reader keeps its rate.
void printWorstCases()
{
    struct Case {
        const char *what;
        QString separator;
        QString head;
        QString unit;
    };
    const Case cases[] = {
        {"unclosed quote", ",", "a,b\n1,\"", "x,y\r\n\"\"z"},
        {"single colons under \"::\"", "::", "a::b\n", "1:2:3::4:5:6\n"},
        {"line-break runs", ",", "a,b\n", "1,2\n\r\n\n\n\r\r\n"},
    };
    for (const Case &c : cases) {
        std::printf("worst case, %s:", c.what);
        for (const qsizetype megachars : {10, 40}) {
            QString text = c.head;
            text.reserve(megachars * 1000000 + c.unit.size());
            while (text.size() < megachars * 1000000)
                text += c.unit;
            QElapsedTimer timer;
            timer.start();
            ZNTVantoryCSVParser parser(text, c.separator, true, {});
            const auto rows = parser.arrayOfParsedRows();
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            std::printf("  %lld M characters %.0f M/s (%lld rows)", (long long)megachars,
                        double(text.size()) / 1e6 / seconds, rows ? (long long)rows->size() : 0LL);
        }
        std::printf("\n");
    }
}

void printParse(const ParseResult &r)
{
    std::printf("read: %lld rows, %lld columns, %.1f MB\n", (long long)r.rows, (long long)r.columns,
                megabytes(r.bytes));
    std::printf(
        "  file to rows with every field's text %.3f s (%.0f MB/s): read, check and decode %.3f s, parse "
        "%.3f s (%.0f MB/s), every field read %.3f s\n",
        r.total(), megabytes(r.bytes) / r.total(), r.readSeconds, r.parseSeconds,
        megabytes(r.bytes) / r.parseSeconds, r.textSeconds);
    std::printf("  (a QString of its own for every field would add %.3f s)\n", r.stringSeconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();

    const QString parseOnly = BenchOptions::value(args, QStringLiteral("--parse"));
    if (!parseOnly.isEmpty()) {
        printParse(parseFile(parseOnly));
        std::printf("  peak RSS %.1f MB\n", double(peakRssKilobytes()) / 1024.0);
        return 0;
    }

    const int count = BenchOptions::number(args, QStringLiteral("--products"), 20000);
    QTemporaryDir temporary;
    const QString dir = BenchOptions::folder(args, temporary.path());
    const QString path = QDir(dir).filePath("products.csv");

    QElapsedTimer timer;
    timer.start();
    const ArrayPtr catalogue = BenchCatalogue::makeCatalogue(count);
    std::printf("catalogue: %d products, 3 versions and 2 options each, built in %.2f s\n", count,
                double(timer.nsecsElapsed()) / 1e9);

    // Each step runs several times and the median counts; our reader and Python's take turns,
    // so both see the machine alike.
    const int runs = std::max(1, BenchOptions::number(args, QStringLiteral("--runs"), 5));
    QList<double> writes;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        if (!ZNTVantoryCSVExporter(catalogue, QUrl::fromLocalFile(path)).exportCSV())
            return 1;
        writes << double(timer.nsecsElapsed()) / 1e9;
    }
    const qint64 size = QFileInfo(path).size();
    std::printf("write: %.1f MB in %.3f s: %.0f MB/s\n", megabytes(size), median(writes),
                megabytes(size) / median(writes));

    const bool python = !args.contains("--no-python");
    const QString script = QDir(QStringLiteral(VANTORY_BENCH_DIR)).filePath("csv_dictreader.py");
    QList<ParseResult> ours;
    QList<double> theirs;
    QString pythonRows;
    for (int run = 0; run < runs; ++run) {
        ours << parseFile(path);
        if (!python)
            continue;
        QProcess process;
        process.start("python3", {script, path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "python3 failed: %s\n", process.readAllStandardError().constData());
            return 1;
        }
        const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split(' ');
        theirs << out.value(0).toDouble();
        pythonRows = out.value(1).trimmed();
    }
    std::sort(ours.begin(), ours.end(),
              [](const ParseResult &a, const ParseResult &b) { return a.total() < b.total(); });
    const ParseResult &parsed = ours.at(ours.size() / 2);
    printParse(parsed);
    printWorstCases();
    if (python) {
        const double seconds = median(theirs);
        std::printf("python csv.DictReader: %s rows in %.3f s (%.0f MB/s)\n", qPrintable(pythonRows), seconds,
                    megabytes(size) / seconds);
        std::printf("  file to rows with every field's text: %.1f times as fast here (medians of %d runs)\n",
                    seconds / parsed.total(), runs);
    }
    std::printf("(peak memory of the parse alone: /usr/bin/time -v %s --parse %s)\n", argv[0],
                qPrintable(path));
    return 0;
}
