#include "ImportTestSupport.h"

#include <QMutexLocker>

void RecordingSink::log(const QString &text, bool bold, bool isError)
{
    LoggedLine line{text, bold, isError};
    if (m_cached.load()) {
        QMutexLocker lock(&m_mutex);
        m_cache.append(line);
        return;
    }
    Dispatch::mainQueue().async([this, line] { shown.append(line); });
}

void RecordingSink::setCached(bool cached)
{
    everCached = everCached || cached;
    m_cached.store(cached);
}

void RecordingSink::flushCache()
{
    QList<LoggedLine> lines;
    {
        QMutexLocker lock(&m_mutex);
        lines.swap(m_cache);
    }
    Dispatch::mainQueue().async([this, lines] {
        events << QStringLiteral("flush %1").arg(lines.size());
        shown << lines;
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
    static const char *const names[] = {"Analysing", "Ready", "Importing", "Done"};
    events << QString::fromLatin1(names[int(newState)]);
    state = newState;
    ++stateChanges;
}

void RecordingSink::addProduct(const std::shared_ptr<ZNTVantoryProduct> &product)
{
    events << QStringLiteral("add %1").arg(product->name());
    added << product;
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
