#include "StyledLog.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A segment grows up to this size before a new one starts at a line break; offsets and the
// style bits share 32 bits, which leaves 1 GiB for the offsets.
constexpr qsizetype kSegmentSize = qsizetype(256) << 20;
constexpr qsizetype kMaxOffset = (qsizetype(1) << 30) - 1;
// Logs smaller than this are copied when appended; larger ones share their text.
constexpr qsizetype kCopyBelow = 64 * 1024;

constexpr quint32 runEntry(qsizetype offset, quint8 style)
{
    return quint32(offset) << 2 | style;
}
constexpr qsizetype runOffset(quint32 entry)
{
    return qsizetype(entry >> 2);
}
constexpr quint8 runStyle(quint32 entry)
{
    return quint8(entry & 3);
}

} // namespace

// The bytes of a segment: grown by doubling, written in place, never initialised ahead.
class Bytes final {
public:
    Bytes() = default;
    Bytes(const Bytes &other) { append(other.constData(), other.size()); }
    Bytes &operator=(const Bytes &other) = delete;
    Bytes(Bytes &&) = default;
    Bytes &operator=(Bytes &&) = default;

    qsizetype size() const { return m_size; }
    qsizetype capacity() const { return m_capacity; }
    const char *constData() const { return m_data.get(); }
    char *data() { return m_data.get(); }
    char at(qsizetype i) const { return m_data[size_t(i)]; }
    bool endsWith(char c) const { return m_size > 0 && m_data[size_t(m_size - 1)] == c; }

    void reserve(qsizetype capacity)
    {
        if (capacity <= m_capacity)
            return;
        auto grown = std::make_unique_for_overwrite<char[]>(size_t(capacity));
        if (m_size > 0)
            std::memcpy(grown.get(), m_data.get(), size_t(m_size));
        m_data = std::move(grown);
        m_capacity = capacity;
    }
    // Room for `more` bytes at the end, grown by doubling.
    char *grow(qsizetype more)
    {
        if (m_size + more > m_capacity)
            reserve(std::max({m_size + more, 2 * m_capacity, qsizetype(4096)}));
        return m_data.get() + m_size;
    }
    void setSize(qsizetype size) { m_size = size; }
    void append(const char *bytes, qsizetype length)
    {
        std::memcpy(grow(length), bytes, size_t(length));
        m_size += length;
    }

private:
    std::unique_ptr<char[]> m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

struct StyledLog::Segment {
    Bytes text; // UTF-8
    // Where each line starts; a segment that ends with a line break ends with an empty line.
    std::vector<quint32> lineStarts{0};
    // Where each run of one style starts (offset and style); no two in a row share a style.
    std::vector<quint32> runs;

    qsizetype size() const { return text.size(); }
    bool endsWithBreak() const { return qsizetype(lineStarts.back()) == size() && !text.endsWith('\r'); }
    quint8 lastStyle() const { return runs.empty() ? quint8(0xFF) : runStyle(runs.back()); }

    void startRun(qsizetype offset, quint8 style)
    {
        if (lastStyle() != style)
            runs.push_back(runEntry(offset, style));
    }

    void startLine(qsizetype offset) { lineStarts.push_back(quint32(offset)); }

    // A CR already started a line at the LF's position: CR LF is one break.
    void lineFeedAt(qsizetype offset)
    {
        if (offset > 0 && text.at(offset - 1) == '\r' && qsizetype(lineStarts.back()) == offset)
            lineStarts.back() = quint32(offset + 1);
        else
            startLine(offset + 1);
    }

    // The end of a line's text, before its break.
    qsizetype lineEnd(qsizetype line) const
    {
        if (line + 1 >= qsizetype(lineStarts.size()))
            return size();
        qsizetype end = lineStarts[size_t(line + 1)];
        const char *bytes = text.constData();
        if (end >= 3 && uchar(bytes[end - 3]) == 0xE2 && uchar(bytes[end - 2]) == 0x80 &&
            (uchar(bytes[end - 1]) == 0xA8 || uchar(bytes[end - 1]) == 0xA9))
            return end - 3;
        if (bytes[end - 1] == '\n')
            --end;
        if (end > 0 && bytes[end - 1] == '\r')
            --end;
        return end;
    }

    // The first run that covers the offset.
    size_t runAt(qsizetype offset) const
    {
        const auto it =
            std::upper_bound(runs.cbegin(), runs.cend(), offset,
                             [](qsizetype value, quint32 entry) { return value < runOffset(entry); });
        return it == runs.cbegin() ? 0 : size_t(it - runs.cbegin() - 1);
    }

    template <typename F> void forEachRun(qsizetype from, qsizetype to, F &&f) const
    {
        for (size_t r = runAt(from); r < runs.size() && runOffset(runs[r]) < to; ++r) {
            const qsizetype start = std::max(from, runOffset(runs[r]));
            const qsizetype end = r + 1 < runs.size() ? std::min(to, runOffset(runs[r + 1])) : to;
            if (end > start)
                f(start, end, runStyle(runs[r]));
        }
    }

    // Appends the bytes [from, to) of another segment with their runs and line starts.
    void appendRange(const Segment &source, qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        const qsizetype base = size();
        // A CR here and an LF there make one break.
        if (base > 0 && text.endsWith('\r') && qsizetype(lineStarts.back()) == base &&
            source.text.at(from) == '\n')
            lineStarts.pop_back();
        text.append(source.text.constData() + from, to - from);
        source.forEachRun(from, to, [&](qsizetype start, qsizetype, quint8 style) {
            startRun(base + start - from, style);
        });
        const auto first =
            std::upper_bound(source.lineStarts.cbegin(), source.lineStarts.cend(), quint32(from));
        for (auto it = first; it != source.lineStarts.cend() && qsizetype(*it) <= to; ++it)
            startLine(base + qsizetype(*it) - from);
    }
};

StyledLog::Segment &StyledLog::writableTail()
{
    if (m_segments.empty() ||
        (m_segments.back().segment->size() >= kSegmentSize && m_segments.back().segment->endsWithBreak())) {
        // The last segment's empty last line becomes the new segment's first.
        m_segments.push_back({std::make_shared<Segment>(), 0});
        m_firstLines.push_back(m_segments.size() == 1 ? 0 : m_lineCount - 1);
    } else if (m_segments.back().segment.use_count() > 1) {
        m_segments.back().segment = std::make_shared<Segment>(*m_segments.back().segment);
    }
    return *m_segments.back().segment;
}

// Writes pieces of one style into the last segment: room for all of them is made once, the
// line starts and the log's counts are brought up to date once.
class StyledLog::Appender final {
public:
    Appender(StyledLog &log, qsizetype maxLength, quint8 style)
        : m_log(log)
        , m_segment(log.writableTail())
        , m_sizeBefore(m_segment.size())
        , m_linesBefore(qsizetype(m_segment.lineStarts.size()))
    {
        // Never met by a log; a longer text is cut rather than corrupting the offsets. Three
        // bytes are enough for any UTF-16 unit.
        m_unitsLeft = std::min(maxLength, std::max<qsizetype>(0, kMaxOffset - m_sizeBefore) / 3);
        // Grown by doubling, so the many small pieces of a long log cost few reallocations.
        m_out = m_segment.text.grow(3 * m_unitsLeft);
        m_begin = m_segment.text.data();
        if (m_unitsLeft > 0)
            m_segment.startRun(m_sizeBefore, style);
    }
    ~Appender()
    {
        m_segment.text.setSize(m_out - m_begin);
        m_log.m_size += m_segment.size() - m_sizeBefore;
        m_log.m_lineCount += qsizetype(m_segment.lineStarts.size()) - m_linesBefore +
                             (m_log.m_lineCount == 0 && m_segment.size() > 0 ? 1 : 0);
    }
    Appender(const Appender &) = delete;
    Appender &operator=(const Appender &) = delete;

    void add(QStringView text)
    {
        text = text.left(m_unitsLeft);
        m_unitsLeft -= text.size();
        const auto *chars = reinterpret_cast<const char16_t *>(text.utf16());
        const qsizetype length = text.size();
        for (qsizetype i = 0; i < length; ++i) {
            // Most of a log is ASCII without line breaks: eight or four units at a time, then one
            // by one.
#if defined(__SSE2__)
            while (i + 8 <= length) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
                const __m128i ascii =
                    _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
                const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\n')),
                                                    _mm_cmpeq_epi16(units, _mm_set1_epi16('\r')));
                if (_mm_movemask_epi8(ascii) != 0xFFFF || _mm_movemask_epi8(breaks) != 0)
                    break;
                _mm_storel_epi64(reinterpret_cast<__m128i *>(m_out), _mm_packus_epi16(units, units));
                m_out += 8;
                i += 8;
            }
#endif
            while (i + 4 <= length) {
                quint64 word;
                std::memcpy(&word, chars + i, 8);
                if (!isPlainAscii(word))
                    break;
                for (int k = 0; k < 4; ++k)
                    m_out[k] = char(chars[i + k]);
                m_out += 4;
                i += 4;
            }
            while (i < length && chars[i] < 0x80 && chars[i] != u'\n' && chars[i] != u'\r')
                *m_out++ = char(chars[i++]);
            if (i == length)
                return;
            const char16_t c = chars[i];
            if (c < 0x80) {
                *m_out++ = char(c);
                if (c == u'\n')
                    m_segment.lineFeedAt(m_out - m_begin - 1);
                else
                    m_segment.startLine(m_out - m_begin);
                continue;
            }
            char32_t code = c;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
                chars[i + 1] <= 0xDFFF) {
                code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(chars[i + 1]) - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                code = 0xFFFD;
            }
            encode(code);
        }
    }

    void add(QLatin1StringView text)
    {
        text = text.left(m_unitsLeft);
        m_unitsLeft -= text.size();
        for (const char c : text) {
            const uchar b = uchar(c);
            if (b >= 0x80) {
                encode(b);
                continue;
            }
            *m_out++ = char(b);
            if (b == '\n')
                m_segment.lineFeedAt(m_out - m_begin - 1);
            else if (b == '\r')
                m_segment.startLine(m_out - m_begin);
        }
    }

private:
    // Four UTF-16 units below U+0080 and none of them CR or LF.
    static bool isPlainAscii(quint64 word)
    {
        constexpr quint64 ones = 0x0001000100010001ULL;
        constexpr quint64 highs = 0x8000800080008000ULL;
        const auto hasUnit = [](quint64 w, quint64 unit) {
            const quint64 x = w ^ (unit * ones);
            return ((x - ones) & ~x & highs) != 0;
        };
        return (word & 0xFF80FF80FF80FF80ULL) == 0 && !hasUnit(word, u'\n') && !hasUnit(word, u'\r');
    }

    void encode(char32_t code)
    {
        if (code < 0x800) {
            *m_out++ = char(0xC0 | (code >> 6));
            *m_out++ = char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *m_out++ = char(0xE0 | (code >> 12));
            *m_out++ = char(0x80 | ((code >> 6) & 0x3F));
            *m_out++ = char(0x80 | (code & 0x3F));
            if (code == 0x2028 || code == 0x2029)
                m_segment.startLine(m_out - m_begin);
        } else {
            *m_out++ = char(0xF0 | (code >> 18));
            *m_out++ = char(0x80 | ((code >> 12) & 0x3F));
            *m_out++ = char(0x80 | ((code >> 6) & 0x3F));
            *m_out++ = char(0x80 | (code & 0x3F));
        }
    }

    StyledLog &m_log;
    Segment &m_segment;
    const qsizetype m_sizeBefore;
    const qsizetype m_linesBefore;
    qsizetype m_unitsLeft = 0;
    char *m_begin = nullptr;
    char *m_out = nullptr;
};

void StyledLog::append(QStringView text, quint8 style)
{
    if (text.isEmpty())
        return;
    Appender appender(*this, text.size(), style);
    appender.add(text);
}

void StyledLog::append(QLatin1StringView text, quint8 style)
{
    if (text.isEmpty())
        return;
    Appender appender(*this, text.size(), style);
    appender.add(text);
}

void StyledLog::appendPieces(quint8 style, std::initializer_list<Piece> pieces)
{
    qsizetype length = 0;
    for (const Piece &piece : pieces)
        length += piece.latin1 ? piece.latin1->size() : piece.utf16.size();
    if (length == 0)
        return;
    Appender appender(*this, length, style);
    for (const Piece &piece : pieces) {
        if (piece.latin1)
            appender.add(*piece.latin1);
        else
            appender.add(piece.utf16);
    }
}

void StyledLog::append(const StyledLog &other)
{
    if (other.isEmpty())
        return;
    if (isEmpty()) {
        *this = other;
        return;
    }
    if (other.size() < kCopyBelow) {
        for (const Part &part : other.m_segments) {
            const Segment &source = *part.segment;
            writableTail().appendRange(source, source.lineStarts[size_t(part.firstLine)], source.size());
        }
        updateIndex();
        return;
    }
    // After a line break the other log's segments are shared whole: this log's empty last
    // line is their first.
    if (m_segments.back().segment->endsWithBreak()) {
        m_segments.insert(m_segments.end(), other.m_segments.begin(), other.m_segments.end());
        updateIndex();
        return;
    }
    // The other log's first line continues this log's last one; the rest is shared.
    const Part &first = other.m_segments.front();
    const Segment &source = *first.segment;
    const size_t second = size_t(first.firstLine + 1);
    const qsizetype firstLineEnd =
        second < source.lineStarts.size() ? qsizetype(source.lineStarts[second]) : source.size();
    writableTail().appendRange(source, source.lineStarts[size_t(first.firstLine)], firstLineEnd);
    if (second < source.lineStarts.size())
        m_segments.push_back({first.segment, qsizetype(second)});
    m_segments.insert(m_segments.end(), other.m_segments.begin() + 1, other.m_segments.end());
    updateIndex();
}

void StyledLog::append(StyledLog &&other)
{
    append(std::as_const(other));
    // Gone before anything appends to a segment it shared, so that segment is not copied.
    other = StyledLog();
}

void StyledLog::reserve(qsizetype bytes)
{
    Segment &segment = writableTail();
    segment.text.reserve(std::min(segment.size() + bytes, kMaxOffset));
}

void StyledLog::clear()
{
    // A log that is reused keeps its buffers.
    if (m_segments.size() == 1 && m_segments.front().segment.use_count() == 1) {
        Segment &segment = *m_segments.front().segment;
        segment.text.setSize(0);
        segment.lineStarts.assign(1, 0);
        segment.runs.clear();
        m_segments.front().firstLine = 0;
        m_firstLines.assign(1, 0);
    } else {
        m_segments.clear();
        m_firstLines.clear();
    }
    m_size = 0;
    m_lineCount = 0;
}

void StyledLog::updateIndex()
{
    m_firstLines.clear();
    m_size = 0;
    m_lineCount = 0;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment &segment = *m_segments[i].segment;
        const qsizetype firstLine = m_segments[i].firstLine;
        m_firstLines.push_back(m_lineCount);
        m_size += segment.size() - qsizetype(segment.lineStarts[size_t(firstLine)]);
        // A segment before another ends with a line break; its empty last line is the next
        // segment's first.
        const bool last = i + 1 == m_segments.size();
        m_lineCount += qsizetype(segment.lineStarts.size()) - firstLine - (last ? 0 : 1);
    }
    if (m_size == 0)
        m_lineCount = 0;
}

StyledLog::Position StyledLog::position(qsizetype line) const
{
    if (line < 0 || line >= m_lineCount)
        return {};
    const auto it = std::upper_bound(m_firstLines.cbegin(), m_firstLines.cend(), line);
    const size_t index = size_t(it - m_firstLines.cbegin() - 1);
    return {m_segments[index].segment.get(), m_segments[index].firstLine + line - m_firstLines[index]};
}

QString StyledLog::line(qsizetype index) const
{
    const Position at = position(index);
    if (!at.segment)
        return QString();
    const qsizetype start = at.segment->lineStarts[size_t(at.line)];
    return QString::fromUtf8(at.segment->text.constData() + start, at.segment->lineEnd(at.line) - start);
}

QList<StyledLog::Run> StyledLog::lineRuns(qsizetype index) const
{
    QList<Run> out;
    const Position at = position(index);
    if (!at.segment)
        return out;
    const Segment &segment = *at.segment;
    segment.forEachRun(
        segment.lineStarts[size_t(at.line)], segment.lineEnd(at.line),
        [&](qsizetype start, qsizetype end, quint8 style) {
            out.append({QString::fromUtf8(segment.text.constData() + start, end - start), style});
        });
    return out;
}

QString StyledLog::lines(qsizetype first, qsizetype last) const
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, m_lineCount - 1);
    QString text;
    if (first > last)
        return text;
    // Each segment's lines are decoded in one piece, and their breaks become line feeds.
    const auto it = std::upper_bound(m_firstLines.cbegin(), m_firstLines.cend(), first);
    for (size_t index = size_t(it - m_firstLines.cbegin() - 1); index < m_segments.size(); ++index) {
        const Part &part = m_segments[index];
        const Segment &segment = *part.segment;
        const bool lastSegment = index + 1 == m_segments.size();
        // A segment before another shares its empty last line with the next one.
        const qsizetype count = qsizetype(segment.lineStarts.size()) - part.firstLine - (lastSegment ? 0 : 1);
        const qsizetype from = std::max(first, m_firstLines[index]) - m_firstLines[index] + part.firstLine;
        const qsizetype to =
            std::min(last, m_firstLines[index] + count - 1) - m_firstLines[index] + part.firstLine;
        if (from > to)
            continue;
        if (!text.isEmpty() || m_firstLines[index] + (from - part.firstLine) > first)
            text += QLatin1Char('\n');
        const qsizetype start = segment.lineStarts[size_t(from)];
        const QString piece =
            QString::fromUtf8(segment.text.constData() + start, segment.lineEnd(to) - start);
        const bool plain =
            !piece.contains(u'\r') && !piece.contains(QChar(0x2028)) && !piece.contains(QChar(0x2029));
        if (plain) {
            text += piece;
        } else {
            text.reserve(text.size() + piece.size());
            for (qsizetype i = 0; i < piece.size(); ++i) {
                const QChar c = piece.at(i);
                if (c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) {
                    if (c == u'\r' && i + 1 < piece.size() && piece.at(i + 1) == u'\n')
                        ++i;
                    text += QLatin1Char('\n');
                } else {
                    text += c;
                }
            }
        }
        if (m_firstLines[index] + count - 1 >= last)
            break;
    }
    return text;
}

QString StyledLog::toPlainText() const
{
    QString text;
    for (const Part &part : m_segments) {
        const Segment &segment = *part.segment;
        const qsizetype from = segment.lineStarts[size_t(part.firstLine)];
        text += QString::fromUtf8(segment.text.constData() + from, segment.size() - from);
    }
    return text;
}

QList<StyledLog::Run> StyledLog::runs() const
{
    QList<Run> out;
    for (const Part &part : m_segments) {
        const Segment &segment = *part.segment;
        segment.forEachRun(segment.lineStarts[size_t(part.firstLine)], segment.size(),
                           [&](qsizetype start, qsizetype end, quint8 style) {
                               const QString text =
                                   QString::fromUtf8(segment.text.constData() + start, end - start);
                               if (!out.isEmpty() && out.last().style == style)
                                   out.last().text += text;
                               else
                                   out.append({text, style});
                           });
    }
    return out;
}
