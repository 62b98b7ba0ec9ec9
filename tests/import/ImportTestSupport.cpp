/*
 * Records what an import reports so that a test can compare it afterwards. Log pieces are either
 * posted to the main queue at once or gathered in a mutex-guarded cache until a flush posts them
 * together; both ways end in show(), which joins them to the runs already displayed. Most other
 * reports append a short text to one event list, so their relative order can be checked.
 */
#include "ImportTestSupport.h"

#include <QMutexLocker>

QList<LoggedLine> merged(const QList<LoggedLine> &lines)
{
    QList<LoggedLine> out;
    for (const LoggedLine &line : lines) {
        // An empty piece must not split a run: bold "a", plain "", bold "b" give one bold "ab".
        if (line.text.isEmpty())
            continue;
        if (!out.isEmpty() && out.last().bold == line.bold && out.last().red == line.red)
            out.last().text += line.text;
        else
            out.append(line);
    }
    return out;
}

QString styledText(const QList<LoggedLine> &lines)
{
    QString text;
    for (const LoggedLine &line : lines)
        for (const QChar c : line.text) {
            // The style digit is 0 for plain, 1 for bold, 2 for red and 3 for both, so bold "ab"
            // becomes "1a1b".
            text += QChar(u'0' + (line.bold ? 1 : 0) + (line.red ? 2 : 0));
            text += c;
        }
    return text;
}

void RecordingSink::log(const StyledLog &lines)
{
    if (m_cached.load()) {
        QMutexLocker lock(&m_mutex);
        m_cache.append(lines);
        return;
    }
    Dispatch::mainQueue().async([this, lines] { show(lines); });
}

void RecordingSink::show(const StyledLog &lines)
{
    QList<LoggedLine> runs = shown;
    for (const StyledLog::Run &run : lines.runs())
        runs.append({run.text, bool(run.style & StyledLog::Bold), bool(run.style & StyledLog::Red)});
    // Merging the whole list again lets the first new piece extend the last run shown.
    shown = merged(runs);
}

void RecordingSink::setCached(bool cached)
{
    everCached = everCached || cached;
    m_cached.store(cached);
}

void RecordingSink::flushCache()
{
    StyledLog lines;
    {
        QMutexLocker lock(&m_mutex);
        // Taking and emptying the cache under one lock puts a piece logged meanwhile into either
        // this flush or the next.
        std::swap(lines, m_cache);
    }
    Dispatch::mainQueue().async([this, lines] {
        events << QStringLiteral("flush");
        show(lines);
    });
}

void RecordingSink::clearLog()
{
    events << QStringLiteral("clear");
    shown.clear();
}

void RecordingSink::setProgressMaximum(int maximum)
{
    events << QStringLiteral("maximum %1").arg(maximum);
}

void RecordingSink::setProgressValue(int value)
{
    events << QStringLiteral("value %1").arg(value);
}

void RecordingSink::rowsParsed(const QList<ZNTVantoryCSVRow> &rows, const QStringList &fieldNames)
{
    events << QStringLiteral("rows %1 columns %2").arg(rows.size()).arg(fieldNames.size());
}

void RecordingSink::setImportState(ZNTVantoryImportState newState)
{
    // Indexed by the state's numeric value, so the names must keep the enum's order.
    static const char *const names[] = {"Analysing", "Ready", "Importing", "Done"};
    events << QString::fromLatin1(names[int(newState)]);
    state = newState;
    ++stateChanges;
}

void RecordingSink::addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products)
{
    for (const ZNTVantoryProductPtr &product : products) {
        events << QStringLiteral("add %1").arg(product->name());
        added << product;
    }
}

QString RecordingSink::shownText() const
{
    QString text;
    for (const LoggedLine &line : shown)
        text += line.text;
    return text;
}

ParsedText parse(const QString &csv)
{
    ZNTVantoryCSVParser parser(csv, QStringLiteral(","), true, {});
    ParsedText parsed;
    parsed.rows = parser.arrayOfParsedRows();
    parsed.fieldNames = parser.fieldNames();
    return parsed;
}
