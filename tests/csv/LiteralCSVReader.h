/*
 * Parses CSV text by descent, with one method for each grammar rule. Each rule reads at the shared
 * position m_pos and moves it past what it matched; an empty optional means no match, while an
 * empty string is a real, empty field. parse() reads the header if there is one, then records, and
 * each record reads fields with separators between them. Names found on the way collect in
 * m_names, so fieldNames() is complete only after parse().
 */
#pragma once
// A slow reader that follows the grammar rule by rule with plain string appends, to check
// the real reader against (random inputs in tests/csv, fuzz inputs in tests/fuzz).

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

class LiteralCSVReader final {
public:
    using Row = QMap<QString, QString>;

    // The separator must not be empty, because its first character is read on its own. The names
    // given serve only when there is no header, which would replace them.
    LiteralCSVReader(const QString &text, const QString &separator, bool hasHeader, const QStringList &names)
        : m_s(text)
        , m_sep(separator)
        , m_hasHeader(hasHeader)
        , m_names(names)
    {}

    // Without a header line or a first record there is no result at all. A later record that fails
    // just ends the list, so "a" with a final line break gives one row.
    std::optional<QList<Row>> parse()
    {
        m_pos = 0;
        if (m_hasHeader) {
            auto header = parseHeader();
            if (!header)
                return std::nullopt;
            m_names = *header;
            if (!parseLineSeparator())
                return std::nullopt;
        }
        auto row = parseRecord();
        if (!row)
            return std::nullopt;
        QList<Row> rows;
        for (;;) {
            rows.append(*row);
            if (!parseLineSeparator())
                break;
            row = parseRecord();
            if (!row)
                break;
        }
        return rows;
    }

    const QStringList &fieldNames() const { return m_names; }

private:
    static bool isNewline(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
    }
    bool atEnd() const { return m_pos >= m_s.size(); }
    // For a longer separator only its first character stops the text here; parseTextData() then
    // looks at the rest.
    bool isEndText(QChar c) const { return isNewline(c) || c == u'"' || c == m_sep.at(0); }

    std::optional<QStringList> parseHeader()
    {
        auto name = parseField();
        if (!name)
            return std::nullopt;
        QStringList names;
        for (;;) {
            names.append(*name);
            if (!parseSeparator())
                break;
            name = parseField();
            if (!name)
                break;
        }
        return names;
    }

    std::optional<Row> parseRecord()
    {
        // parse() has already taken the whole run of line breaks between records, so this can
        // match only where text without a header begins with one.
        if (parseLineSeparator())
            return std::nullopt;
        if (atEnd())
            return std::nullopt;
        auto field = parseField();
        if (!field)
            return std::nullopt;
        Row row;
        qsizetype n = 1;
        for (;;) {
            // A third cell under two names becomes FIELD_3, and the name stays for the rows that
            // follow.
            if (m_names.size() < n)
                m_names.append(QStringLiteral("FIELD_%1").arg(n));
            // Where two columns share a name, the later cell replaces the earlier one.
            row.insert(m_names.at(n - 1), *field);
            if (!parseSeparator())
                break;
            field = parseField();
            if (!field)
                break;
            ++n;
        }
        return row;
    }

    std::optional<QString> parseField()
    {
        if (auto v = parseEscaped())
            return v;
        if (auto v = parseTextData())
            return v;
        // An empty field is known only by what comes after it. The position goes back so that the
        // caller can take the separator or line break itself.
        const qsizetype remembered = m_pos;
        if (parseSeparator() || parseLineSeparator() || atEnd()) {
            m_pos = remembered;
            return QString();
        }
        return std::nullopt;
    }

    std::optional<QString> parseEscaped()
    {
        if (!parseDoubleQuote())
            return std::nullopt;
        QString value;
        // Two quotes must be tried before the closing one: in "a,""b""" the pairs give a,"b" and
        // the single quote left over ends the loop.
        for (;;) {
            if (auto t = parseTextData())
                value += *t;
            else if (auto t = parseSeparator())
                value += *t;
            else if (auto t = parseLineSeparator())
                value += *t;
            else if (parseTwoDoubleQuotes())
                value += u'"';
            else
                break;
        }
        if (!parseDoubleQuote())
            return std::nullopt;
        return value;
    }

    std::optional<QString> parseTextData()
    {
        QString value;
        for (;;) {
            while (!atEnd() && !isEndText(m_s.at(m_pos)))
                value += m_s.at(m_pos++);
            if (m_sep.size() == 1)
                break;
            // With :: as separator, the single colon in a:b::c is kept as text and the value ends
            // as a:b.
            if (!atEnd() && m_s.at(m_pos) == m_sep.at(0)) {
                const qsizetype first = m_pos++;
                if (QStringView(m_s).mid(m_pos).startsWith(QStringView(m_sep).mid(1))) {
                    m_pos = first;
                    break;
                }
                value += m_sep.at(0);
                continue;
            }
            break;
        }
        // No text must count as no match, or the loop in parseEscaped() would never end.
        if (value.isEmpty())
            return std::nullopt;
        return value;
    }

    std::optional<QString> parseSeparator()
    {
        if (!QStringView(m_s).mid(m_pos).startsWith(m_sep))
            return std::nullopt;
        m_pos += m_sep.size();
        return m_sep;
    }

    std::optional<QString> parseLineSeparator()
    {
        const qsizetype start = m_pos;
        // A run of line breaks is one separator, so blank lines make no rows.
        while (!atEnd() && isNewline(m_s.at(m_pos)))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_s.mid(start, m_pos - start);
    }

    bool parseDoubleQuote()
    {
        if (atEnd() || m_s.at(m_pos) != u'"')
            return false;
        ++m_pos;
        return true;
    }

    bool parseTwoDoubleQuotes()
    {
        if (!QStringView(m_s).mid(m_pos).startsWith(u"\"\""))
            return false;
        m_pos += 2;
        return true;
    }

    QString m_s;
    QString m_sep;
    bool m_hasHeader;
    QStringList m_names;
    qsizetype m_pos = 0;
};
