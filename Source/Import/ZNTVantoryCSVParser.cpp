#include "ZNTVantoryCSVParser.h"

#include "Platform/Log.h"
#include "Platform/ValueTransformer.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    const auto countOne = [&](qsizetype i) {
        if (chars[i] == u'\n')
            ++breaks;
        else if (chars[i] == u'\r' && (i + 1 >= length || chars[i + 1] != u'\n'))
            ++breaks;
    };
#if defined(__SSE2__)
    // Eight units at a time, each lane counting its line feeds; a CR among them needs a look at
    // its neighbour.
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    const __m128i carriageReturn = _mm_set1_epi16(u'\r');
    while (from + 8 <= to) {
        __m128i lanes = _mm_setzero_si128();
        // Lanes count at most this many before they are added up.
        const qsizetype blockEnd = std::min(to, from + 8 * 0x7FFF);
        for (; from + 8 <= blockEnd; from += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + from));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(units, carriageReturn)) != 0) {
                for (qsizetype i = from; i < from + 8; ++i)
                    countOne(i);
                continue;
            }
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(units, lineFeed));
        }
        const __m128i pairs = _mm_madd_epi16(lanes, _mm_set1_epi16(1));
        alignas(16) qint32 sums[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(sums), pairs);
        breaks += qsizetype(sums[0]) + sums[1] + sums[2] + sums[3];
    }
#endif
    for (qsizetype i = from; i < to; ++i)
        countOne(i);
    return breaks;
}

// The bytes the text takes in UTF-8.
qsizetype utf8Length(const char16_t *chars, qsizetype from, qsizetype to)
{
    qsizetype bytes = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = chars[i];
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < to && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF)
            bytes += 4, ++i;
        else
            bytes += 3;
    }
    return bytes;
}

} // namespace

ZNTVantoryCSVParser::ZNTVantoryCSVParser(const QString &csvString, const QString &separator, bool hasHeader,
                                         const QStringList &fieldNames)
    : m_text(csvString)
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

    for (char16_t c = 0x0A; c <= 0x0D; ++c)
        m_endTextUnits[c] = true;
    m_endTextUnits[0x85] = true;
    m_endTextUnits[kDoubleQuote] = true;
    m_separatorIsSingleUnit = m_separator.size() == 1;
    if (m_separatorIsSingleUnit) {
        m_singleSeparator = m_separator.at(0).unicode();
        if (m_singleSeparator < 256)
            m_endTextUnits[m_singleSeparator] = true;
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
    // Shared with the reader's text until a quoted field's doubled quotes are undone.
    m_rowsText = m_text;
    return parse(reinterpret_cast<const char16_t *>(m_text.constData()));
}

std::optional<QList<ZNTVantoryCSVRow>> ZNTVantoryCSVParser::takeParsedRows()
{
    // Doubled quotes are undone where the scan has passed, so the rows' text and the text read
    // may be one.
    m_rowsText = std::exchange(m_text, QString());
    return parse(reinterpret_cast<const char16_t *>(m_rowsText.data()));
}

std::optional<QList<ZNTVantoryCSVRow>> ZNTVantoryCSVParser::parse(const char16_t *chars)
{
    m_chars = chars;
    m_length = m_rowsText.size();
    m_position = 0;
    m_line = 1;
    m_unclosedQuote = -1;
    m_stop = Stop();
    auto rows = parseFile();
    if (m_storage)
        m_storage->text = std::exchange(m_rowsText, QString());
    m_rowsText = QString();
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
    if (atEnd() || newlineAt(m_position) || parseSeparator()) {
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
        const qsizetype quoteAt = QStringView(m_chars + m_position, m_length - m_position).indexOf(u'"');
        const qsizetype next = quoteAt < 0 ? m_length : m_position + quoteAt;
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
    return value.escaped ? unescaped(value) : value;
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
    if (!std::equal(m_chars + m_position, m_chars + m_position + k,
                    reinterpret_cast<const char16_t *>(m_separator.constData())))
        return std::nullopt;
    m_position += k;
    return Text{m_position - k, m_position};
}

std::optional<ZNTVantoryCSVParser::Text> ZNTVantoryCSVParser::parseLineSeparator()
{
    const qsizetype start = m_position;
    while (m_position < m_length && newlineAt(m_position))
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
    if (m_separatorIsSingleUnit) {
        while (p < m_length) {
            const char16_t c = m_chars[p];
            if (c < 256 ? m_endTextUnits[c] : (c == 0x2028 || c == 0x2029 || c == m_singleSeparator))
                break;
            ++p;
        }
    } else {
        // Stops before a newline character, a double quote or the first full separator; a
        // partial separator is text. Each unit is read once.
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
    // input and nothing is copied; doubled quotes are undone once the field is closed.
    value.end = piece.end;
    value.escaped = value.escaped || piece.escaped;
}

ZNTVantoryCSVParser::Text ZNTVantoryCSVParser::unescaped(const Text &text)
{
    // Where the reader keeps its text for another parse, the first write makes the rows' text
    // a copy of it.
    char16_t *chars = reinterpret_cast<char16_t *>(m_rowsText.data());
    // Inside the field every quote is the first of a pair: the text between pairs moves up.
    qsizetype to = text.start;
    qsizetype from = text.start;
    while (from < text.end) {
        const qsizetype quoteAt = QStringView(chars + from, text.end - from).indexOf(u'"');
        const qsizetype end = quoteAt < 0 ? text.end : from + quoteAt + 1;
        if (to != from)
            std::memmove(chars + to, chars + from, size_t(end - from) * sizeof(char16_t));
        to += end - from;
        from = end + 1;
    }
    return Text{text.start, to};
}

QString ZNTVantoryCSVParser::textOf(const Text &text) const
{
    return QStringView(m_rowsText).mid(text.start, text.end - text.start).toString();
}

ZNTVantoryCSVRowStorage::Span ZNTVantoryCSVParser::spanOf(const Text &text)
{
    return {text.start, text.end - text.start};
}

ZNTVantoryCSVParser::Stop ZNTVantoryCSVParser::stopAt(StopReason reason, qsizetype offset) const
{
    Stop stop;
    stop.reason = reason;
    stop.offset = offset;
    stop.unreadBytes = utf8Length(m_chars, offset, m_length);
    stop.totalBytes = utf8Length(m_chars, 0, offset) + stop.unreadBytes;
    stop.line = 1 + countLineBreaks(m_chars, 0, offset, m_length);
    qsizetype lineStart = offset;
    while (lineStart > 0 && m_chars[lineStart - 1] != u'\n' && m_chars[lineStart - 1] != u'\r')
        --lineStart;
    stop.column = 1 + offset - lineStart;
    // A break that ends the text ends the last line rather than starting one.
    stop.lastLine = stop.line + countLineBreaks(m_chars, offset, std::max(offset, m_length - 1), m_length);
    return stop;
}

void ZNTVantoryCSVParser::appendFieldName(const QString &name)
{
    m_fieldNames.append(name);
    m_storage->appendName(name);
}
