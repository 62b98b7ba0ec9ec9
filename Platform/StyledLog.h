#pragma once
// An append-only styled text for logs: runs of text that are plain, bold, red or both, kept
// compact enough for millions of lines. The text is held as UTF-8 with the starts of its lines
// and of its style runs as offsets, so appending costs no object per piece and handing a whole
// log to another thread or view costs no copy. Lines end at LF, CR LF, CR, U+2028 and U+2029,
// the breaks a text view shows. Copies share their text until one of them is appended to.

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <memory>
#include <vector>

class StyledLog final {
public:
    enum Style : quint8 { Plain = 0, Bold = 1, Red = 2 };
    static constexpr quint8 styleOf(bool bold, bool red)
    {
        return quint8((bold ? Bold : 0) | (red ? Red : 0));
    }

    struct Run {
        QString text;
        quint8 style = Plain;
        bool operator==(const Run &other) const = default;
    };

    // Appends the text with the style; no line break is added.
    void append(QStringView text, quint8 style = Plain);
    void append(QLatin1StringView text, quint8 style = Plain);
    // Appends the parts, one after the other, with one style.
    template <typename... Parts> void appendParts(quint8 style, const Parts &...parts)
    {
        (append(parts, style), ...);
    }
    // Appends another log's lines; its first line continues this log's last line. A large log
    // shares its text rather than copying it.
    void append(const StyledLog &other);
    void append(StyledLog &&other);
    void clear();
    // Makes room for this many more bytes of text, for a writer that knows how much comes.
    void reserve(qsizetype bytes);

    bool isEmpty() const { return m_size == 0; }
    // UTF-8 bytes of text held.
    qsizetype size() const { return m_size; }
    // Lines: one more than the line breaks; an empty log has none.
    qsizetype lineCount() const { return m_lineCount; }
    // The line's text without its line break, and its runs in order (the runs' texts make the
    // line).
    QString line(qsizetype index) const;
    QList<Run> lineRuns(qsizetype index) const;

    // The lines from first to last, each without its break, one line feed between them.
    QString lines(qsizetype first, qsizetype last) const;

    // The whole text, line breaks as appended, and its runs of one style in order.
    QString toPlainText() const;
    QList<Run> runs() const;

private:
    struct Segment;
    class Appender;
    struct Piece {
        Piece(QStringView text)
            : utf16(text)
        {}
        Piece(const QString &text)
            : utf16(text)
        {}
        template <qsizetype N>
        Piece(const char16_t (&text)[N])
            : utf16(text)
        {}
        Piece(const QLatin1StringView &text)
            : latin1(&text)
        {}
        QStringView utf16;
        const QLatin1StringView *latin1 = nullptr;
    };
    void appendPieces(quint8 style, std::initializer_list<Piece> pieces);
    // A segment as this log shows it: from one of its lines on. A line never spans two
    // segments: appending a log copies its first line into this log's last segment, and the
    // shared segment is shown from its second line.
    struct Part {
        std::shared_ptr<Segment> segment;
        qsizetype firstLine = 0;
    };
    struct Position {
        const Segment *segment = nullptr;
        qsizetype line = 0; // within the segment
    };
    Position position(qsizetype line) const;
    Segment &writableTail();
    void updateIndex();

    std::vector<Part> m_segments;
    // The first line of each segment in the whole log.
    std::vector<qsizetype> m_firstLines;
    qsizetype m_size = 0;
    qsizetype m_lineCount = 0;
};
