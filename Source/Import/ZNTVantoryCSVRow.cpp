#include "ZNTVantoryCSVRow.h"

#include <algorithm>

void ZNTVantoryCSVRowStorage::appendName(const QString &name)
{
    columnsByName[name].append(int(names.size()));
    names.append(name);
}

QString ZNTVantoryCSVRowStorage::fieldText(const QString &text, const Span &span)
{
    // An empty field is the empty text, not a null one.
    if (span.length == 0)
        return QStringLiteral("");
    if (span.offset >= 0)
        return text.mid(span.offset, span.length);
    QString field = text.mid(-span.offset - 1, span.length);
    field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return field;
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
