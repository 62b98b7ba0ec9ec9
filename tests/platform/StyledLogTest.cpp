/*
 * Compares StyledLog with a deliberately simple reference, Expected, that keeps the whole text as
 * one string and derives lines and style runs from it. The tests feed the same pieces to both and
 * call expectShows(), which checks the log's reading methods against the reference. Fixed pieces
 * cover the awkward line breaks and encodings, random ones cover logs appended to logs, and the
 * last test makes sure that large logs sharing content stay independent.
 */
#include "Platform/StyledLog.h"

#include <gtest/gtest.h>

#include <random>

// Lets GoogleTest print runs readably on failure. It is found by argument-dependent lookup, so it
// has to stay in the namespace of StyledLog and not move into the unnamed one below.
static void PrintTo(const StyledLog::Run &run, std::ostream *os)
{
    *os << int(run.style) << ":\"" << run.text.toStdString() << '"';
}

namespace {

using LogRun = StyledLog::Run;

// What a log of these pieces must show: the text as appended, its lines split where a text
// view splits them, and the runs of one style.
struct Expected {
    QString text;
    QList<LogRun> runs;

    void add(const QString &piece, quint8 style)
    {
        // An empty piece must leave no run, or it would separate two neighbours of equal style
        // that should merge.
        if (piece.isEmpty())
            return;
        text += piece;
        if (!runs.isEmpty() && runs.last().style == style)
            runs.last().text += piece;
        else
            runs.append({piece, style});
    }
    // Text ending in a break has an empty last line, so "a\n" gives "a" and "", whereas empty text
    // has no lines at all.
    QStringList lines() const
    {
        QStringList out;
        if (text.isEmpty())
            return out;
        QString line;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' || c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
                // CR followed by LF is one break, so the LF is skipped. As this looks at the
                // joined text, it also holds when the two came in separate pieces.
                if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                    ++i;
                out << line;
                line.clear();
            } else {
                line += c;
            }
        }
        out << line;
        return out;
    }
};

// Range starts and lengths grow by about half at each step, with first going 0, 1, 2, 4, 7, 11 and
// so on, so a log of thousands of lines is sampled with few pairs while short ranges are still
// covered closely.
void expectShows(const StyledLog &log, const Expected &expected)
{
    EXPECT_EQ(log.toPlainText(), expected.text);
    EXPECT_EQ(log.runs(), expected.runs);
    const QStringList lines = expected.lines();
    // Fatal, because the loop below asks the log for lines by the reference's count.
    ASSERT_EQ(log.lineCount(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(log.line(i), lines.at(i)) << "line " << i;
        QString fromRuns;
        for (const LogRun &run : log.lineRuns(i))
            fromRuns += run.text;
        EXPECT_EQ(fromRuns, lines.at(i)) << "runs of line " << i;
    }
    // The size is in UTF-8 bytes, not in characters: an e with an acute accent is one QChar but
    // counts 2.
    EXPECT_EQ(log.size(), expected.text.toUtf8().size());
    // Ranges of lines, as a selection copies them.
    for (qsizetype first = 0; first < lines.size(); first += 1 + first / 2)
        for (qsizetype last = first; last < lines.size(); last += 1 + (last - first) / 2)
            EXPECT_EQ(log.lines(first, last), lines.mid(first, last - first + 1).join(u'\n'))
                << "lines " << first << " to " << last;
}

} // namespace

TEST(StyledLog, KeepsTextLinesAndStylesOfItsPieces)
{
    StyledLog log;
    Expected expected;
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(log.lineCount(), 0);

    const struct {
        QString text;
        quint8 style;
    } pieces[] = {
        {"Analyzing\n", StyledLog::Bold},
        {"Found 'a': ", StyledLog::Bold},
        {"'x'\n", StyledLog::Plain},
        {"bad ", StyledLog::styleOf(true, true)},
        {"line.", StyledLog::Red},
        {"", StyledLog::Plain},
        {" more", StyledLog::Red},
        {QString::fromUtf8("CR LF\r\nCR\rLS\xE2\x80\xA8PS\xE2\x80\xA9\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\n"),
         StyledLog::Plain},
        {"split CR\r", StyledLog::Plain},
        {"\nafter", StyledLog::Bold},
    };
    // The last two pieces split a CR LF pair between two styles, so the log must recognise one
    // break across an append.
    for (const auto &piece : pieces) {
        log.append(piece.text, piece.style);
        expected.add(piece.text, piece.style);
    }
    expectShows(log, expected);
    EXPECT_EQ(log.lineRuns(2), (QList<LogRun>{{"bad ", StyledLog::Bold | StyledLog::Red},
                                              {"line. more", StyledLog::Red},
                                              {"CR LF", StyledLog::Plain}}));

    // A lone surrogate cannot be UTF-8 and shows as the replacement character.
    StyledLog lone;
    lone.append(QString(QChar(0xD800)) + "x");
    EXPECT_EQ(lone.toPlainText(), QString(QChar(0xFFFD)) + "x");

    log.clear();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(log.lineCount(), 0);
    // This overload takes Latin-1, where the single byte E9 is the accented e; the log has to
    // convert it to the two bytes UTF-8 needs.
    log.append(QLatin1StringView("caf\xe9\n"), StyledLog::Bold);
    EXPECT_EQ(log.toPlainText(), QString::fromUtf8("caf\xC3\xA9\n"));
    EXPECT_EQ(log.lineCount(), 2);
}

// Logs appended to logs, small ones copied and large ones shared, show what appending their
// pieces one by one shows; a line goes on across the logs it was written in.
TEST(StyledLog, AppendedLogsShowTheirPiecesInOrder)
{
    const QString alphabet = QString::fromUtf8("ab \n\r\xE2\x80\xA8\xC3\xA9\xF0\x9F\x98\x80");
    // The fixed seed makes a failing round come back on the next run; its number is shown by the
    // trace.
    std::mt19937 random(2111);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        StyledLog whole;
        Expected expected;
        StyledLog part;
        const int pieces = int(random() % 40);
        // Some rounds make parts past the size below which appended logs are copied.
        const int repeat = round % 10 == 0 ? 3000 : 1;
        for (int p = 0; p < pieces; ++p) {
            QString piece;
            const int length = int(random() % 6);
            for (int i = 0; i < length; ++i) {
                // The index counts UTF-16 units, so the emoji takes two places. Picking its high
                // half adds the pair and picking its low half adds nothing, which is why a piece
                // can be shorter than length.
                const qsizetype at = qsizetype(random() % alphabet.size());
                // Keep surrogate pairs whole.
                if (alphabet.at(at).isHighSurrogate())
                    piece += alphabet.mid(at, 2);
                else if (!alphabet.at(at).isLowSurrogate())
                    piece += alphabet.at(at);
            }
            piece = piece.repeated(repeat);
            const quint8 style = quint8(random() % 4);
            part.append(piece, style);
            expected.add(piece, style);
            // Hands over the part about once in four pieces, moved or copied at random. A break or
            // a run can thus be cut between two logs, and the result must still match the
            // reference, which never sees the cuts.
            if (random() % 4 == 0) {
                if (random() % 2)
                    whole.append(std::move(part));
                else
                    whole.append(part);
                // Gives the next pieces an empty log in either case: a copied part still has its
                // text, and a moved one should not be relied on.
                part = StyledLog();
            }
        }
        // Adds what was gathered since the last hand-over; this may be an empty log, which must
        // change nothing.
        whole.append(part);
        expectShows(whole, expected);
    }
}

TEST(StyledLog, CopiesDoNotChangeEachOther)
{
    StyledLog big;
    // Ends in a break, so there are 10000 filled lines and an empty one at index 10000, the place
    // where copy and target go on writing.
    big.append(QString("first line\n").repeated(10000), StyledLog::Bold);
    StyledLog copy = big;
    copy.append(QStringLiteral("only in the copy"), StyledLog::Red);

    StyledLog target;
    target.append(QStringLiteral("head: "));
    target.append(big);
    target.append(QStringLiteral("tail"));
    EXPECT_EQ(big.lineCount(), 10001);
    EXPECT_EQ(big.line(10000), QString());
    EXPECT_EQ(copy.line(10000), QStringLiteral("only in the copy"));
    // "head: " has no break, so big's first line continues it, and "tail" lands on big's empty
    // last line. Big is read in the target with its lines shifted by none.
    EXPECT_EQ(target.line(0), QStringLiteral("head: first line"));
    EXPECT_EQ(target.line(10000), QStringLiteral("tail"));
    // Joining the lines does not join the runs: each part keeps its style, and a piece appended
    // without one is Plain.
    EXPECT_EQ(target.lineRuns(0),
              (QList<LogRun>{{"head: ", StyledLog::Plain}, {"first line", StyledLog::Bold}}));
}
