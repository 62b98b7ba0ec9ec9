#include "ZNTVantoryCSVRow.h"

void ZNTVantoryCSVRowStorage::appendName(const QString &name)
{
    const int column = int(names.size());
    names.append(name);
    nextColumnWithName.append(-1);
    auto it = firstColumn.find(name);
    if (it == firstColumn.end()) {
        firstColumn.insert(name, column);
        return;
    }
    int c = it.value();
    while (nextColumnWithName.at(c) >= 0)
        c = nextColumnWithName.at(c);
    nextColumnWithName[c] = column;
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
    const int fields = fieldCount();
    int c = m_storage->firstColumn.value(name, -1);
    if (c < 0 || c >= fields)
        return -1;
    // Repeated names: the last of the row's columns with this name holds the value.
    for (int next = m_storage->nextColumnWithName.at(c); next >= 0 && next < fields;
         next = m_storage->nextColumnWithName.at(next))
        c = next;
    return c;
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
        if (m_storage->firstColumn.value(m_storage->names.at(c)) == c)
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
