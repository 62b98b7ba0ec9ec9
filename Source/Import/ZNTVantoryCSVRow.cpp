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

QStringView ZNTVantoryCSVRow::view(const QString &name) const
{
    const int c = columnOf(name);
    return c < 0 ? QStringView() : m_storage->fieldText(m_fields.at(c));
}

QString ZNTVantoryCSVRow::field(int column) const
{
    if (column < 0 || column >= fieldCount())
        return QString();
    // An empty field is the empty text, not a null one.
    const QStringView text = m_storage->fieldText(m_fields.at(column));
    return text.isEmpty() ? QStringLiteral("") : text.toString();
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
