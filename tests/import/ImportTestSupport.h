#pragma once
// A sink that behaves like the import sheet's log (lines at once through the main queue, or
// cached and flushed in one piece) and records every report in the order it arrived. The log
// is recorded as the view shows it: runs of one style, pieces of equal style run together.

#include "Source/Import/ZNTVantoryCSVParser.h"
#include "Source/Import/ZNTVantoryImportEngine.h"
#include "Source/Import/ZNTVantoryImportSink.h"

#include "Platform/Dispatch.h"
#include "Source/ZNTVantoryProduct.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>

struct LoggedLine {
    QString text;
    bool bold = false;
    bool red = false;
    bool operator==(const LoggedLine &other) const = default;
};

// Runs of equal style merged, as a log view shows them.
QList<LoggedLine> merged(const QList<LoggedLine> &lines);
// Each character led by its style, so a run of lines is found in a log at any boundary.
QString styledText(const QList<LoggedLine> &lines);

class RecordingSink final : public ZNTVantoryImportSink {
public:
    void log(const StyledLog &lines) override;
    void setCached(bool cached) override;
    void flushCache() override;
    void clearLog() override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void rowsParsed(const QList<ZNTVantoryCSVRow> &rows, const QStringList &fieldNames) override;
    void setImportState(ZNTVantoryImportState state) override;
    void addProducts(const QList<std::shared_ptr<ZNTVantoryProduct>> &products) override;

    // Main thread, after the queued work ran.
    QList<LoggedLine> shown;           // the log view's runs
    QStringList events;                // main-thread reports, in order
    QList<ZNTVantoryProductPtr> added; // products handed over for adding
    bool everCached = false;
    bool cachedNow() const { return m_cached.load(); }
    QString shownText() const;
    ZNTVantoryImportState state = ZNTVantoryImportState::Done;
    int stateChanges = 0;

private:
    void show(const StyledLog &lines);

    std::atomic<bool> m_cached = false;
    QMutex m_mutex;
    StyledLog m_cache;
};

// The rows and names of a text, read the way the import sheet reads it.
struct ParsedText {
    std::optional<QList<ZNTVantoryCSVRow>> rows;
    QStringList fieldNames;
};
ParsedText parse(const QString &csv);
