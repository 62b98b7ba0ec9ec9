#include "ZNTVantoryCSVParser.h"

#include "Platform/Log.h"
#include "Platform/ValueTransformer.h"

#include <algorithm>
#include <cstring>

namespace {

const uchar kDoubleQuote = '"';

bool isValidSeparator(const QString &separator)
{
    if (separator.isEmpty())
        return false;
    return std::none_of(separator.cbegin(), separator.cend(), [](QChar c) {
        return c == QChar(kDoubleQuote) || ZNTVantoryCSVParser::isNewline(c.unicode());
    });
}

// The line breaks among bytes[from, to) as text editors count them: LF, CR LF and CR.
qsizetype countLineBreaks(const uchar *bytes, qsizetype from, qsizetype to, qsizetype length)
{
    qsizetype breaks = 0;
    for (qsizetype i = from; i < to; ++i) {
        if (bytes[i] == '\n')
            ++breaks;
        else if (bytes[i] == '\r' && (i + 1 >= length || bytes[i + 1] != '\n'))
            ++breaks;
    }
    return breaks;
}

} // namespace

ZNTVantoryCSVParser::ZNTVantoryCSVParser(const QString &csvString, const QString &separator, bool hasHeader,
                                         const QStringList &fieldNames)
    : m_text(csvString.toUtf8())
{
    setUp(separator, hasHeader, fieldNames);
}

ZNTVantoryCSVParser::ZNTVantoryCSVParser(Utf8, const QByteArray &utf8Text, const QString &separator,
                                         bool hasHeader, const QStringList &fieldNames)
    : m_text(utf8Text)
{
    setUp(separator, hasHeader, fieldNames);
}

void ZNTVantoryCSVParser::setUp(const QString &separator, bool hasHeader, const QStringList &fieldNames)
{
    m_separator = separator;
    if (!isValidSeparator(m_separator)) {
        const QString reason =
            QStringLiteral("CSV separator string must not be empty and must not contain the "
                           "double quote character or newline characters.");
        Log::write(QStringLiteral("*** Assertion failure in ZNTVantoryCSVParser::initWithString, "
                                  "Source/Import/ZNTVantoryCSVParser: %1")
                       .arg(reason));
        throw InternalInconsistencyException(reason);
    }
    m_separatorBytes = m_separator.toUtf8();

    for (uchar b = 0x0A; b <= 0x0D; ++b)
        m_endTextBytes[b] = true;
    // Where U+0085, U+2028 and U+2029 begin; other characters begin there too.
    m_endTextBytes[0xC2] = true;
    m_endTextBytes[0xE2] = true;
    m_endTextBytes[kDoubleQuote] = true;
    m_separatorIsSingleByte = m_separatorBytes.size() == 1;
    if (m_separatorIsSingleByte) {
        m_endTextBytes[uchar(m_separatorBytes.at(0))] = true;
    } else {
        // UTF-8 is matched byte by byte: a separator's bytes stand only where it stands.
        const qsizetype k = m_separatorBytes.size();
        m_separatorFailure.assign(size_t(k), 0);
        int matched = 0;
        for (qsizetype i = 1; i < k; ++i) {
            while (matched > 0 && m_separatorBytes.at(i) != m_separatorBytes.at(matched))
                matched = m_separatorFailure[size_t(matched - 1)];
            if (m_separatorBytes.at(i) == m_separatorBytes.at(matched))
                ++matched;
            m_separatorFailure[size_t(i)] = matched;
        }
    }

    m_hasHeader = hasHeader;
    m_fieldNames = fieldNames;
}

std::optional<QList<ZNTVantoryCSVRow>> ZNTVantoryCSVParser::arrayOfParsedRows()
{
    m_chars = reinterpret_cast<const uchar *>(m_text.constData());
    m_length = m_text.size();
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
    m_storage->text = m_text;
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
    if (atEnd() || newlineAt(m_position) > 0 || parseSeparator()) {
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
    // Text, separators, line breaks and doubled quotes follow each other until a lone double
    // quote or the end, so the field runs to the next quote that is not doubled.
    for (;;) {
        const auto *quoteAt = static_cast<const uchar *>(
            std::memchr(m_chars + m_position, kDoubleQuote, size_t(m_length - m_position)));
        const qsizetype next = quoteAt ? quoteAt - m_chars : m_length;
        m_line += countLineBreaks(m_chars, m_position, next, m_length);
        m_position = next;
        value.end = next;
        const auto pair = parseTwoDoubleQuotes();
        if (!pair)
            break;
        appendTo(value, *pair);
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
    const qsizetype k = m_separatorBytes.size();
    if (m_length - m_position < k)
        return std::nullopt;
    if (!std::equal(m_chars + m_position, m_chars + m_position + k,
                    reinterpret_cast<const uchar *>(m_separatorBytes.constData())))
        return std::nullopt;
    m_position += k;
    return Text{m_position - k, m_position};
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseLineSeparator()
{
    const qsizetype start = m_position;
    while (m_position < m_length) {
        const int length = newlineAt(m_position);
        if (length == 0)
            break;
        m_position += length;
    }
    if (m_position == start)
        return std::nullopt;
    m_line += countLineBreaks(m_chars, start, m_position, m_length);
    return Text{start, m_position};
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseTextData()
{
    const qsizetype start = m_position;
    qsizetype p = m_position;
    if (m_separatorIsSingleByte) {
        while (p < m_length) {
            const uchar b = m_chars[p];
            if (!m_endTextBytes[b]) {
                ++p;
                continue;
            }
            // The first byte of a letter that is no newline character is text.
            if ((b == 0xC2 || b == 0xE2) && newlineAt(p) == 0) {
                ++p;
                continue;
            }
            break;
        }
    } else {
        // Stops before a newline character, a double quote or the first full separator; a
        // partial separator is text. Each byte is read once.
        const auto *separator = reinterpret_cast<const uchar *>(m_separatorBytes.constData());
        const int k = int(m_separatorBytes.size());
        int matched = 0;
        while (p < m_length) {
            const uchar b = m_chars[p];
            if (b == kDoubleQuote || newlineAt(p) > 0)
                break;
            while (matched > 0 && separator[matched] != b)
                matched = m_separatorFailure[size_t(matched - 1)];
            if (separator[matched] == b)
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
    return ZNTVantoryCSVRowStorage::fieldText(m_text, spanOf(text));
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
    stop.totalBytes = m_length;
    stop.unreadBytes = m_length - offset;
    stop.line = 1 + countLineBreaks(m_chars, 0, offset, m_length);
    qsizetype lineStart = offset;
    while (lineStart > 0 && m_chars[lineStart - 1] != '\n' && m_chars[lineStart - 1] != '\r')
        --lineStart;
    // UTF-16 code units: one for each character, two for those beyond the BMP.
    stop.column = 1;
    for (qsizetype i = lineStart; i < offset; ++i) {
        if ((m_chars[i] & 0xC0) != 0x80)
            ++stop.column;
        if (m_chars[i] >= 0xF0)
            ++stop.column;
    }
    // A break that ends the text ends the last line rather than starting one.
    stop.lastLine = stop.line + countLineBreaks(m_chars, offset, std::max(offset, m_length - 1), m_length);
    return stop;
}

void ZNTVantoryCSVParser::appendFieldName(const QString &name)
{
    m_fieldNames.append(name);
    m_storage->appendName(name);
}
