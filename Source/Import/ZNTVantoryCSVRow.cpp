#include "ZNTVantoryCSVRow.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

void ZNTVantoryCSVRowStorage::appendName(const QString &name)
{
    columnsByName[name].append(int(names.size()));
    names.append(name);
}

QString ZNTVantoryCSVRowStorage::fieldText(const QByteArray &text, const Span &span)
{
    // An empty field is the empty text, not a null one.
    if (span.length == 0)
        return QStringLiteral("");
    if (span.offset >= 0)
        return QString::fromUtf8(text.constData() + span.offset, span.length);
    // Allocated once at its size: UTF-8 never takes fewer bytes than UTF-16 takes code units.
    QString field(span.length, Qt::Uninitialized);
    field.resize(0);
    appendFieldText(text, span, field);
    return field;
}

void ZNTVantoryCSVRowStorage::appendFieldText(const QByteArray &text, const Span &span, QString &out)
{
    const QByteArrayView bytes(text.constData() + (span.offset >= 0 ? span.offset : -span.offset - 1),
                               span.length);
    const qsizetype start = out.size();
    // UTF-8 never takes fewer bytes than UTF-16 takes code units.
    out.resize(start + bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QChar *end = decoder.appendToBuffer(out.data() + start, bytes);
    out.truncate(end - out.constData());
    if (span.offset >= 0)
        return;
    // Doubled quotes stand for one: the text between them moves up in pieces.
    QChar *chars = out.data();
    const qsizetype size = out.size();
    qsizetype to = out.indexOf(u'"', start);
    if (to < 0)
        return;
    qsizetype from = to;
    while (from < size) {
        // chars[from] is the first quote of a pair; keep it, drop the second.
        chars[to++] = chars[from];
        from += 2;
        const qsizetype next = from < size ? out.indexOf(u'"', from) : -1;
        const qsizetype end = next < 0 ? size : next;
        std::memmove(chars + to, chars + from, size_t(end - from) * sizeof(QChar));
        to += end - from;
        from = end;
    }
    out.truncate(to);
}

void ZNTVantoryCSVRow::decodeFields(QString &text, std::vector<qsizetype> &ends) const
{
    text.resize(0);
    ends.clear();
    for (const ZNTVantoryCSVRowStorage::Span &span : m_fields) {
        ZNTVantoryCSVRowStorage::appendFieldText(m_storage->text, span, text);
        ends.push_back(text.size());
    }
}

int ZNTVantoryCSVRow::columnOf(const QString &name) const
{
    if (!m_storage)
        return -1;
    const auto it = m_storage->columnsByName.constFind(name);
    if (it == m_storage->columnsByName.cend())
        return -1;
    // Repeated names: the last of the row's columns with this name holds the value.
    const auto after = std::lower_bound(it->cbegin(), it->cend(), fieldCount());
    return after == it->cbegin() ? -1 : *(after - 1);
}

QString ZNTVantoryCSVRow::value(const QString &name) const
{
    const int c = columnOf(name);
    return c < 0 ? QString() : field(c);
}

QString ZNTVantoryCSVRow::field(int column) const
{
    if (column < 0 || column >= fieldCount())
        return QString();
    return m_storage->fieldText(m_fields.at(column));
}

QStringList ZNTVantoryCSVRow::keys() const
{
    QStringList result;
    const int fields = fieldCount();
    for (int c = 0; c < fields; ++c) {
        // A column names a key the first time its name appears in the row.
        if (m_storage->columnsByName.value(m_storage->names.at(c)).first() == c)
            result.append(m_storage->names.at(c));
    }
    return result;
}

QMap<QString, QString> ZNTVantoryCSVRow::toMap() const
{
    QMap<QString, QString> result;
    for (int c = 0; c < fieldCount(); ++c)
        result.insert(m_storage->names.at(c), field(c));
    return result;
}
