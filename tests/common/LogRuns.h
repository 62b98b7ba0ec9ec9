#pragma once
// The runs of text a sheet's log view shows, with their bold and red styles, for the tests of
// the sheets that log.

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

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

inline QList<StyledRun> runs(const QTextEdit *log)
{
    QList<StyledRun> out;
    const QTextDocument *document = log->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            out.append(
                {fragment.text(), format.fontWeight() >= QFont::Bold,
                 format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == Qt::red});
        }
        if (block.next().isValid() && !out.isEmpty())
            out.last().text += QLatin1Char('\n');
    }
    return merged(out);
}

} // namespace LogRuns
