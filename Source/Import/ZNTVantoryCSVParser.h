#pragma once
// Reads delimited text into rows of named fields: a recursive-descent reader with one
// operation per grammar rule (RFC 4180 with any separator and newline runs). Where the text
// leaves the grammar it stops, answers the rows read so far and tells where it stopped. The
// text is decoded once; the rows' fields are ranges of it (a quoted field's doubled quotes
// undone in place), so a parse makes every field's text without a string per field.

#include "ZNTVantoryCSVRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class ZNTVantoryCSVParser final {
public:
    // Why a parse ended before the end of the text.
    enum class StopReason {
        None,             // the whole text was read
        StrayQuote,       // a double quote inside an unquoted field
        TextAfterQuote,   // a character other than a separator or line break after a closing quote
        UnclosedQuote,    // a quoted field that the text never closes
        LeadingLineBreak, // without a header, the text begins with a line break
    };
    // Where the last parse stopped. Lines and columns count from 1, as text editors count
    // them (LF, CR LF and CR end a line); columns count UTF-16 code units; the amounts are
    // bytes of the text in UTF-8, as a file holds it.
    struct Stop {
        StopReason reason = StopReason::None;
        qsizetype offset = 0; // the first code unit not read (an unclosed field's quote)
        qsizetype line = 0;
        qsizetype column = 0;
        qsizetype lastLine = 0;    // the text's last line
        qsizetype unreadBytes = 0; // from offset to the end
        qsizetype totalBytes = 0;
        bool stoppedEarly() const { return reason != StopReason::None; }
    };

    // Throws InternalInconsistencyException when the separator is empty or holds a double
    // quote or a newline character. With `hasHeader` the header's names replace `fieldNames`.
    ZNTVantoryCSVParser(const QString &csvString, const QString &separator, bool hasHeader,
                        const QStringList &fieldNames);
    // The rows, or nothing when the text holds no row. Each call starts from the beginning.
    std::optional<QList<ZNTVantoryCSVRow>> arrayOfParsedRows();
    // The same for a reader used once: the rows take its text instead of a copy, and it has
    // no text left to read again.
    std::optional<QList<ZNTVantoryCSVRow>> takeParsedRows();

    // The column names: the header's (or the given) names, then those made for extra columns.
    const QStringList &fieldNames() const { return m_fieldNames; }
    // Where the last arrayOfParsedRows stopped; StopReason::None when it read the whole text.
    const Stop &stop() const { return m_stop; }
    const QString &separator() const { return m_separator; }
    bool hasHeader() const { return m_hasHeader; }

    static bool isNewline(char16_t c)
    {
        return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    }

private:
    // A matched piece of text: a range of the input. `escaped` marks a range that holds
    // doubled quotes, each standing for one quote.
    struct Text {
        qsizetype start = 0;
        qsizetype end = 0;
        bool escaped = false;
        bool isEmpty() const { return end == start; }
    };

    std::optional<QList<ZNTVantoryCSVRow>> parse(const char16_t *chars);
    std::optional<QList<ZNTVantoryCSVRow>> parseFile();
    std::optional<QStringList> parseHeader();
    std::optional<ZNTVantoryCSVRow> parseRecord();
    std::optional<Text> parseName();
    std::optional<Text> parseField();
    std::optional<Text> parseEscaped();
    std::optional<Text> parseNonEscaped();
    std::optional<Text> parseTwoDoubleQuotes();
    std::optional<Text> parseDoubleQuote();
    std::optional<Text> parseSeparator();
    std::optional<Text> parseLineSeparator();
    std::optional<Text> parseTextData();

    bool atEnd() const { return m_position >= m_length; }
    bool newlineAt(qsizetype position) const { return isNewline(m_chars[position]); }
    void setUp(const QString &separator, bool hasHeader, const QStringList &fieldNames);
    static void appendTo(Text &value, const Text &piece);
    // Undoes the doubled quotes of a quoted field in the rows' text; the field's text then
    // starts where it did and is shorter.
    Text unescaped(const Text &text);
    QString textOf(const Text &text) const;
    static ZNTVantoryCSVRowStorage::Span spanOf(const Text &text);
    void appendFieldName(const QString &name);
    Stop stopAt(StopReason reason, qsizetype offset) const;

    QString m_text;
    QString m_separator;
    bool m_hasHeader = false;
    QStringList m_fieldNames;
    // Code units below 256 where unquoted text may end: newline characters, the double quote
    // and a one-unit separator; above 255 only U+2028, U+2029 and such a separator end it.
    std::array<bool, 256> m_endTextUnits{};
    char16_t m_singleSeparator = 0;
    // A separator of one code unit is found by the table, a longer one by its failure
    // function in one pass.
    bool m_separatorIsSingleUnit = false;
    std::vector<int> m_separatorFailure;

    // The scan position; exists only while a parse runs. The text is read at m_chars and the
    // rows' text is m_rowsText, which differs from it only where doubled quotes were undone
    // (behind the scan).
    const char16_t *m_chars = nullptr;
    qsizetype m_length = 0;
    qsizetype m_position = 0;
    QString m_rowsText;
    // The line of m_position: every newline character is consumed by parseLineSeparator,
    // which counts the lines it ends.
    qsizetype m_line = 1;
    qsizetype m_unclosedQuote = -1;
    Stop m_stop;
    std::shared_ptr<ZNTVantoryCSVRowStorage> m_storage;
    std::vector<ZNTVantoryCSVRowStorage::Span> m_rowFields;
};
