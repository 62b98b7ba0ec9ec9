#pragma once
// Reads delimited text into rows of named fields: a recursive-descent reader with one
// operation per grammar rule (RFC 4180 with any separator and newline runs). Where the text
// leaves the grammar it stops, answers the rows read so far and tells where it stopped. It
// reads UTF-8 as it stands, so a file's text is held once, at its own size.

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
    // bytes of the UTF-8 text.
    struct Stop {
        StopReason reason = StopReason::None;
        qsizetype offset = 0; // the first byte not read (an unclosed field's quote)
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
    // The text as valid UTF-8 (a file's bytes once checked), shared rather than converted.
    static ZNTVantoryCSVParser fromUtf8(const QByteArray &utf8Text, const QString &separator, bool hasHeader,
                                        const QStringList &fieldNames)
    {
        return ZNTVantoryCSVParser(Utf8{}, utf8Text, separator, hasHeader, fieldNames);
    }

    // The rows, or nothing when the text holds no row. Each call starts from the beginning.
    std::optional<QList<ZNTVantoryCSVRow>> arrayOfParsedRows();

    // The column names: the header's (or the given) names, then those made for extra columns.
    const QStringList &fieldNames() const { return m_fieldNames; }
    const QByteArray &utf8Text() const { return m_text; }
    // Where the last arrayOfParsedRows stopped; StopReason::None when it read the whole text.
    const Stop &stop() const { return m_stop; }
    const QString &separator() const { return m_separator; }
    bool hasHeader() const { return m_hasHeader; }

    static bool isNewline(char16_t c)
    {
        return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    }

private:
    struct Utf8 {};
    ZNTVantoryCSVParser(Utf8, const QByteArray &utf8Text, const QString &separator, bool hasHeader,
                        const QStringList &fieldNames);

    // A matched piece of text: a range of the input. `escaped` marks a range that holds
    // doubled quotes, each standing for one quote.
    struct Text {
        qsizetype start = 0;
        qsizetype end = 0;
        bool escaped = false;
        bool isEmpty() const { return end == start; }
    };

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
    // The bytes of the newline character at the position, or 0.
    int newlineAt(qsizetype position) const
    {
        const uchar b = m_chars[position];
        if (b >= 0x0A && b <= 0x0D)
            return 1;
        if (b == 0xC2)
            return position + 1 < m_length && m_chars[position + 1] == 0x85 ? 2 : 0;
        if (b == 0xE2)
            return position + 2 < m_length && m_chars[position + 1] == 0x80 &&
                           (m_chars[position + 2] == 0xA8 || m_chars[position + 2] == 0xA9)
                       ? 3
                       : 0;
        return 0;
    }
    void setUp(const QString &separator, bool hasHeader, const QStringList &fieldNames);
    static void appendTo(Text &value, const Text &piece);
    QString textOf(const Text &text) const;
    static ZNTVantoryCSVRowStorage::Span spanOf(const Text &text);
    void appendFieldName(const QString &name);
    Stop stopAt(StopReason reason, qsizetype offset) const;

    QByteArray m_text;
    QString m_separator;
    QByteArray m_separatorBytes;
    bool m_hasHeader = false;
    QStringList m_fieldNames;
    // Bytes where unquoted text may end: newline characters (their first bytes, which are
    // checked further), the double quote and a one-byte separator.
    std::array<bool, 256> m_endTextBytes{};
    // A separator of one byte is found by the table, a longer one (a longer text or a letter
    // outside ASCII) by its failure function in one pass.
    bool m_separatorIsSingleByte = false;
    std::vector<int> m_separatorFailure;

    // The scan position; exists only while arrayOfParsedRows runs.
    const uchar *m_chars = nullptr;
    qsizetype m_length = 0;
    qsizetype m_position = 0;
    // The line of m_position: every newline character is consumed by parseLineSeparator,
    // which counts the lines it ends.
    qsizetype m_line = 1;
    qsizetype m_unclosedQuote = -1;
    Stop m_stop;
    std::shared_ptr<ZNTVantoryCSVRowStorage> m_storage;
    std::vector<ZNTVantoryCSVRowStorage::Span> m_rowFields;
};
