#pragma once
// The runs of text a sheet's log view shows, with their bold and red styles, for the tests of
// the sheets that log.

#include "Platform/Widgets/StyledLogView.h"

#include <QList>
#include <QString>

#include <ostream>

namespace LogRuns {

struct StyledRun {
    QString text;
    bool bold = false;
    bool red = false;
    bool operator==(const StyledRun &other) const = default;
    friend void PrintTo(const StyledRun &run, std::ostream *os)
    {
        *os << (run.bold ? "bold " : "") << (run.red ? "red " : "") << '"' << run.text.toStdString() << '"';
    }
};

// Runs of equal style merged, line breaks kept, so that a list of logged lines compares
// with what the log view shows.
inline QList<StyledRun> merged(const QList<StyledRun> &runs)
{
    QList<StyledRun> out;
    for (const StyledRun &run : runs) {
        if (!out.isEmpty() && out.last().bold == run.bold && out.last().red == run.red)
            out.last().text += run.text;
        else if (!run.text.isEmpty())
            out.append(run);
    }
    return out;
}

inline QList<StyledRun> runs(const StyledLogView *log)
{
    QList<StyledRun> out;
    for (const StyledLog::Run &run : log->log().runs())
        out.append({run.text, bool(run.style & StyledLog::Bold), bool(run.style & StyledLog::Red)});
    return merged(out);
}

} // namespace LogRuns
