#include "ZNTVantoryImportCells.h"

#include "ZNTVantoryProductCSVFormat.h"

#include "Platform/Array.h"
#include "Source/NSStringAdditions.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace ZNTVantoryImportCells {
namespace {

const QChar kListSeparator = u'|';

// Sign, digits and an optional fraction after a point; at least one digit. The file format
// writes numbers this way whatever the machine's locale, so the cell is read the same way.
bool isNumberText(const QString &cell, bool &hasFraction)
{
    hasFraction = false;
    qsizetype i = 0;
    const qsizetype n = cell.size();
    if (i < n && (cell[i] == u'-' || cell[i] == u'+'))
        ++i;
    int digits = 0;
    while (i < n && cell[i] >= u'0' && cell[i] <= u'9') {
        ++i;
        ++digits;
    }
    if (i < n && cell[i] == u'.') {
        hasFraction = true;
        ++i;
        while (i < n && cell[i] >= u'0' && cell[i] <= u'9') {
            ++i;
            ++digits;
        }
    }
    return digits > 0 && i == n;
}

std::optional<double> doubleOf(const QString &cell)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(cell, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Items that are not a plain word are quoted, so empty and blank items stay visible.
QString listItem(const QString &item)
{
    bool plain = !item.isEmpty();
    for (const QChar c : item)
        plain = plain && (c.isLetterOrNumber() || c == u'_' || c == u'.');
    if (plain)
        return item;
    QString quoted = item;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString trimmedText(const QString &cell)
{
    return cell.trimmed();
}

QStringList list(const QString &cell)
{
    return cell.split(kListSeparator);
}

bool yesNo(const QString &cell)
{
    const QString text = cell.trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

Value plainNumber(const QString &cell)
{
    bool hasFraction = false;
    if (!isNumberText(cell, hasFraction))
        return {};
    if (!hasFraction) {
        bool ok = false;
        const qint64 i = cell.toLongLong(&ok);
        if (ok)
            return i;
    }
    const std::optional<double> d = doubleOf(cell);
    return d ? Value(*d) : Value();
}

Value decimalNumber(const QString &cell)
{
    bool hasFraction = false;
    if (!isNumberText(cell, hasFraction))
        return {};
    const std::optional<double> d = doubleOf(cell);
    return d ? Value(*d) : Value();
}

QDateTime date(const QString &cell)
{
    return sqlDate(cell);
}

QString description(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QStringLiteral("(null)");
    case Value::Type::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Value::Type::Integer:
        return QString::number(value.toInt());
    case Value::Type::Double:
        return ZNTVantoryProductCSVFormat::decimalText(value.toDouble());
    case Value::Type::Date: {
        const QDateTime d = value.toDate();
        if (!d.isValid())
            return QStringLiteral("(null)");
        return d.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
    }
    case Value::Type::Array: {
        const ArrayPtr array = value.toArray();
        if (!array || array->isEmpty())
            return QStringLiteral("(\n)");
        QStringList items;
        for (const Value &item : *array)
            items << QStringLiteral("    ") +
                         (item.isString() ? listItem(item.toString()) : description(item));
        return QStringLiteral("(\n") + items.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
    }
    default:
        return value.toString();
    }
}

} // namespace ZNTVantoryImportCells
