#pragma once
// Shared pieces of the sheet tests: the log's styled runs, localized texts and a scripted
// sheet presenter installed for one test.

#include "Platform/Bundle.h"
#include "Platform/Widgets/Sheet.h"
#include "Source/ZNTVantory.h"

#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <ostream>

namespace SheetTestSupport {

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

inline QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

// Installs a scripted presenter as the default for the life of the object.
struct ScriptedPresenterScope {
    ScriptedSheetPresenter presenter;
    ScriptedPresenterScope() { SheetPresenter::setDefaultPresenter(&presenter); }
    ~ScriptedPresenterScope() { SheetPresenter::setDefaultPresenter(nullptr); }
    ScriptedPresenterScope(const ScriptedPresenterScope &) = delete;
    ScriptedPresenterScope &operator=(const ScriptedPresenterScope &) = delete;
};

} // namespace SheetTestSupport
