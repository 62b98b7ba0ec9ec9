#include "ZNTVantoryCSVRow.h"

#include <algorithm>

void ZNTVantoryCSVRowStorage::appendName(const QString &name)
{
    columnsByName[name].append(int(names.size()));
    names.append(name);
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
    // An empty field is the empty text, not a null one.
    const QStringView text = fieldView(column);
    return text.isEmpty() ? QStringLiteral("") : text.toString();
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
