#include "ZNTVantoryCSVParser.h"

#include "Platform/Log.h"
#include "Platform/ValueTransformer.h"

#include <algorithm>

namespace {

const char16_t kDoubleQuote = u'"';

bool isValidSeparator(const QString &separator)
{
    if (separator.isEmpty())
        return false;
    return std::none_of(separator.cbegin(), separator.cend(), [](QChar c) {
        return c == QChar(kDoubleQuote) || ZNTVantoryCSVParser::isNewline(c.unicode());
    });
}

// The line breaks among chars[from, to) as text editors count them: LF, CR LF and CR.
qsizetype countLineBreaks(const char16_t *chars, qsizetype from, qsizetype to, qsizetype length)
{
    qsizetype breaks = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (chars[i] == u'\n')
            ++breaks;
        else if (chars[i] == u'\r' && (i + 1 >= length || chars[i + 1] != u'\n'))
            ++breaks;
    }
    return breaks;
}

} // namespace

ZNTVantoryCSVParser::ZNTVantoryCSVParser(const QString &csvString, const QString &separator, bool hasHeader,
                                         const QStringList &fieldNames)
    : m_csvString(csvString)
    , m_separator(separator)
{
    if (!isValidSeparator(m_separator)) {
        const QString reason =
            QStringLiteral("CSV separator string must not be empty and must not contain the "
                           "double quote character or newline characters.");
        Log::write(QStringLiteral("*** Assertion failure in ZNTVantoryCSVParser::initWithString, "
                                  "Source/Import/ZNTVantoryCSVParser: %1")
                       .arg(reason));
        throw InternalInconsistencyException(reason);
    }

    for (char16_t c = 0x0A; c <= 0x0D; ++c)
        m_endTextAscii[c] = true;
    m_endTextAscii[kDoubleQuote] = true;
    m_separatorFirst = m_separator.at(0).unicode();
    m_separatorIsSingleChar = m_separator.size() == 1;
    // A longer separator is matched by its failure function instead of the table, so its
    // first character alone does not end the text.
    if (m_separatorIsSingleChar) {
        if (m_separatorFirst < 128)
            m_endTextAscii[m_separatorFirst] = true;
    } else {
        const qsizetype k = m_separator.size();
        m_separatorFailure.assign(size_t(k), 0);
        int matched = 0;
        for (qsizetype i = 1; i < k; ++i) {
            while (matched > 0 && m_separator.at(i) != m_separator.at(matched))
                matched = m_separatorFailure[size_t(matched - 1)];
            if (m_separator.at(i) == m_separator.at(matched))
                ++matched;
            m_separatorFailure[size_t(i)] = matched;
        }
    }

    m_hasHeader = hasHeader;
    m_fieldNames = fieldNames;
}

std::optional<QList<ZNTVantoryCSVRow>> ZNTVantoryCSVParser::arrayOfParsedRows()
{
    m_chars = reinterpret_cast<const char16_t *>(m_csvString.constData());
    m_length = m_csvString.size();
    m_position = 0;
    m_line = 1;
    m_unclosedQuote = -1;
    m_stop = Stop();
    auto rows = parseFile();
    m_chars = nullptr;
    m_length = 0;
    m_position = 0;
    m_storage.reset();
    std::vector<ZNTVantoryCSVRowStorage::Span>().swap(m_rowFields);
    return rows;
}

std::optional<QList<ZNTVantoryCSVRow>> ZNTVantoryCSVParser::parseFile()
{
    // Where the grammar gives up before the end, the stop says why.
    const auto stopHere = [this] {
        if (m_unclosedQuote >= 0)
            m_stop = stopAt(StopReason::UnclosedQuote, m_unclosedQuote);
        else if (!atEnd())
            m_stop = stopAt(m_chars[m_position] == kDoubleQuote ? StopReason::StrayQuote
                                                                : StopReason::TextAfterQuote,
                            m_position);
    };

    if (m_hasHeader) {
        auto header = parseHeader();
        if (!header)
            return std::nullopt;
        m_fieldNames = *header;
        if (!parseLineSeparator()) {
            stopHere();
            return std::nullopt;
        }
    }

    m_storage = std::make_shared<ZNTVantoryCSVRowStorage>();
    m_storage->text = m_csvString;
    for (const QString &name : std::as_const(m_fieldNames))
        m_storage->appendName(name);

    const qsizetype firstRecord = m_position;
    auto row = parseRecord();
    if (!row) {
        if (!atEnd())
            m_stop = stopAt(StopReason::LeadingLineBreak, firstRecord);
        return std::nullopt;
    }
    QList<ZNTVantoryCSVRow> rows;
    for (;;) {
        rows.append(std::move(*row));
        if (!parseLineSeparator()) {
            stopHere();
            break;
        }
        // Only the end of the text gives no record after a line separator.
        row = parseRecord();
        if (!row)
            break;
    }
    return rows;
}

std::optional<QStringList> ZNTVantoryCSVParser::parseHeader()
{
    auto name = parseName();
    if (!name)
        return std::nullopt;
    QStringList names;
    for (;;) {
        names.append(textOf(*name));
        if (!parseSeparator())
            break;
        name = parseName();
        if (!name)
            break;
    }
    return names;
}

std::optional<ZNTVantoryCSVRow> ZNTVantoryCSVParser::parseRecord()
{
    if (parseLineSeparator())
        return std::nullopt;
    if (atEnd())
        return std::nullopt;
    auto field = parseField();
    if (!field)
        return std::nullopt;

    const qsizetype line = m_line;
    // Collected in a buffer that keeps its capacity, so each row gets one allocation of its
    // own size, however wide the header is.
    m_rowFields.clear();
    qsizetype column = 1;
    for (;;) {
        if (m_fieldNames.size() < column)
            appendFieldName(QStringLiteral("FIELD_%1").arg(column));
        m_rowFields.push_back(spanOf(*field));
        if (!parseSeparator())
            break;
        field = parseField();
        if (!field)
            break;
        ++column;
    }
    return ZNTVantoryCSVRow(
        m_storage, QList<ZNTVantoryCSVRowStorage::Span>(m_rowFields.cbegin(), m_rowFields.cend()), line);
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseName()
{
    return parseField();
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseField()
{
    if (auto escaped = parseEscaped())
        return escaped;
    if (auto text = parseNonEscaped())
        return text;
    // An empty field stands before a separator, a line break or the end. A newline character
    // at the position is what makes a line separator match, so its run is not read here.
    const qsizetype start = m_position;
    if (atEnd() || isNewline(m_chars[m_position]) || parseSeparator()) {
        m_position = start;
        return Text{start, start};
    }
    return std::nullopt;
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseEscaped()
{
    const qsizetype quote = m_position;
    if (!parseDoubleQuote())
        return std::nullopt;
    Text value{m_position, m_position};
    for (;;) {
        if (auto text = parseTextData())
            appendTo(value, *text);
        else if (auto separator = parseSeparator())
            appendTo(value, *separator);
        else if (auto lines = parseLineSeparator())
            appendTo(value, *lines);
        else if (auto quote = parseTwoDoubleQuotes())
            appendTo(value, *quote);
        else
            break;
    }
    // Unclosed: what was read stays read, so the scan ends at the end of the text.
    if (!parseDoubleQuote()) {
        m_unclosedQuote = quote;
        return std::nullopt;
    }
    return value;
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseNonEscaped()
{
    return parseTextData();
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseTwoDoubleQuotes()
{
    if (m_position + 1 < m_length && m_chars[m_position] == kDoubleQuote &&
        m_chars[m_position + 1] == kDoubleQuote) {
        const qsizetype start = m_position;
        m_position += 2;
        return Text{start, m_position, true};
    }
    return std::nullopt;
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseDoubleQuote()
{
    if (!atEnd() && m_chars[m_position] == kDoubleQuote) {
        ++m_position;
        return Text{m_position - 1, m_position};
    }
    return std::nullopt;
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseSeparator()
{
    const qsizetype k = m_separator.size();
    if (m_length - m_position < k)
        return std::nullopt;
    if (m_separatorIsSingleChar) {
        if (m_chars[m_position] != m_separatorFirst)
            return std::nullopt;
    } else if (!std::equal(m_chars + m_position, m_chars + m_position + k,
                           reinterpret_cast<const char16_t *>(m_separator.constData()))) {
        return std::nullopt;
    }
    m_position += k;
    return Text{m_position - k, m_position};
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseLineSeparator()
{
    const qsizetype start = m_position;
    while (m_position < m_length && isNewline(m_chars[m_position]))
        ++m_position;
    if (m_position == start)
        return std::nullopt;
    m_line += countLineBreaks(m_chars, start, m_position, m_length);
    return Text{start, m_position};
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseTextData()
{
    const qsizetype start = m_position;
    qsizetype p = m_position;
    if (m_separatorIsSingleChar) {
        while (p < m_length && !isEndTextCharacter(m_chars[p]))
            ++p;
    } else {
        // Stops before a newline character, a double quote or the first full separator; a
        // partial separator is text. Each character is read once.
        const auto *separator = reinterpret_cast<const char16_t *>(m_separator.constData());
        const int k = int(m_separator.size());
        int matched = 0;
        while (p < m_length) {
            const char16_t c = m_chars[p];
            if (c == kDoubleQuote || isNewline(c))
                break;
            while (matched > 0 && separator[matched] != c)
                matched = m_separatorFailure[size_t(matched - 1)];
            if (separator[matched] == c)
                ++matched;
            ++p;
            if (matched == k) {
                p -= k;
                break;
            }
        }
    }
    m_position = p;
    if (p == start)
        return std::nullopt;
    return Text{start, p};
}

void ZNTVantoryCSVParser::appendTo(Text &value, const Text &piece)
{
    // The pieces of a quoted field follow each other, so the value stays one range of the
    // input and nothing is copied; doubled quotes are undone when the text is taken.
    value.end = piece.end;
    value.escaped = value.escaped || piece.escaped;
}

QString ZNTVantoryCSVParser::textOf(const Text &text) const
{
    return ZNTVantoryCSVRowStorage::fieldText(m_csvString, spanOf(text));
}

ZNTVantoryCSVRowStorage::Span ZNTVantoryCSVParser::spanOf(const Text &text)
{
    return {text.escaped ? -text.start - 1 : text.start, text.end - text.start};
}

ZNTVantoryCSVParser::Stop ZNTVantoryCSVParser::stopAt(StopReason reason, qsizetype offset) const
{
    Stop stop;
    stop.reason = reason;
    stop.offset = offset;
    stop.totalCharacters = m_length;
    stop.unreadCharacters = m_length - offset;
    stop.line = 1 + countLineBreaks(m_chars, 0, offset, m_length);
    qsizetype lineStart = offset;
    while (lineStart > 0 && m_chars[lineStart - 1] != u'\n' && m_chars[lineStart - 1] != u'\r')
        --lineStart;
    stop.column = offset - lineStart + 1;
    // A break that ends the text ends the last line rather than starting one.
    stop.lastLine = stop.line + countLineBreaks(m_chars, offset, std::max(offset, m_length - 1), m_length);
    return stop;
}

void ZNTVantoryCSVParser::appendFieldName(const QString &name)
{
    m_fieldNames.append(name);
    m_storage->appendName(name);
}
