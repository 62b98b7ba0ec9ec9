/*
 * Turns the text of CSV cells into typed values and writes values back as log text. The number
 * readers check a cell's form first and convert it only afterwards, so a malformed cell ends as
 * null and not as a partly read number. Dates take a short path for the canonical form and fall
 * back to the general parser for other text. The Dates class keeps each day it has worked out
 * together with its log text, and reading and describing share that table, so a day found in many
 * rows is worked out once.
 */
#include "ZNTVantoryImportCells.h"

#include "ZNTVantoryProductCSVFormat.h"

#include "Platform/Array.h"
#include "Source/NSStringAdditions.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <optional>

namespace ZNTVantoryImportCells {
namespace {

const QChar kListSeparator = u'|';

// Sign, digits and an optional fraction after a point; at least one digit. The file format
// writes numbers this way whatever the machine's locale, so the cell is read the same way.
bool isNumberText(QStringView cell, bool &hasFraction)
{
    // The scan must end exactly at the cell's end, so "-1.5", "5." and ".5" pass, while "1e3",
    // "1,5", " 1" and "-" do not. The point alone sets hasFraction: "5." has one and is read as a
    // floating number.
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

// A cell that isNumberText accepted; read without a locale, which gives the same double.
std::optional<double> doubleOf(QStringView cell)
{
    // from_chars takes a minus sign but no plus sign, so "+1.5" is passed on as "1.5".
    if (!cell.isEmpty() && cell[0] == u'+')
        cell = cell.mid(1);
    QVarLengthArray<char, 64> latin1(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i)
        latin1[i] = char(cell[i].unicode());
    double d = 0;
    const auto [end, error] = std::from_chars(latin1.data(), latin1.data() + latin1.size(), d);
    // A number too large for a double, such as a 1 with 400 zeros, comes back as nothing and not
    // as infinity.
    if (error != std::errc() || end != latin1.data() + latin1.size() || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Items that are not a plain word are quoted, so empty and blank items stay visible.
bool isPlainItem(QStringView item)
{
    if (item.isEmpty())
        return false;
    for (const QChar c : item)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.'))
            return false;
    return true;
}

// Copies the stretches between special characters whole and puts a backslash before each quote and
// backslash: the item a"b is logged as "a\"b", and an empty item as two quotes.
void appendItem(StyledLog &log, QStringView item, quint8 style)
{
    if (isPlainItem(item)) {
        log.append(item, style);
        return;
    }
    log.append(u"\"", style);
    qsizetype from = 0;
    for (qsizetype i = 0; i < item.size(); ++i) {
        if (item[i] == u'\\' || item[i] == u'"') {
            log.append(item.mid(from, i - from), style);
            log.append(item[i] == u'\\' ? u"\\\\" : u"\\\"", style);
            from = i + 1;
        }
    }
    log.append(item.mid(from), style);
    log.append(u"\"", style);
}

// The canonical "yyyy-MM-dd" form, read without the date parser.
std::optional<QDate> canonicalDate(QStringView cell)
{
    // Only the form is checked here: "2024-02-30" passes and gives an invalid QDate, which the
    // caller must tell from nothing, the answer for text in another form.
    if (cell.size() != 10 || cell[4] != u'-' || cell[7] != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8};
    const qsizetype lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (qsizetype i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (cell[i] < u'0' || cell[i] > u'9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (cell[i].unicode() - u'0');
        }
    }
    // Year 0 is left to the date parser, which knows what it makes of it.
    if (parts[0] == 0)
        return std::nullopt;
    return QDate(parts[0], parts[1], parts[2]);
}

// Shows the instant in UTC, so the logged day can differ from the cell's: the start of 2024-06-01
// two hours ahead of UTC is logged as "2024-05-31 22:00:00 +0000".
QString dateDescription(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("(null)");
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

} // namespace

QStringView trimmedText(QStringView cell)
{
    return cell.trimmed();
}

QList<QStringView> list(QStringView cell)
{
    // An empty cell gives one empty part and not an empty list, so callers test for an empty cell
    // first; "a||b" gives "a", "" and "b".
    return cell.split(kListSeparator);
}

bool yesNo(QStringView cell)
{
    const QStringView text = cell.trimmed();
    return text == QLatin1String("1") || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
}

Value plainNumber(QStringView cell)
{
    bool hasFraction = false;
    if (!isNumberText(cell, hasFraction))
        return {};
    if (!hasFraction) {
        bool ok = false;
        // An integer beyond 64 bits fails here and goes on to the floating read:
        // 9223372036854775808 becomes a double, while 9223372036854775807 stays an integer.
        const qint64 i = cell.toLongLong(&ok);
        if (ok)
            return i;
    }
    const std::optional<double> d = doubleOf(cell);
    return d ? Value(*d) : Value();
}

Value decimalNumber(QStringView cell)
{
    bool hasFraction = false;
    if (!isNumberText(cell, hasFraction))
        return {};
    const std::optional<double> d = doubleOf(cell);
    return d ? Value(*d) : Value();
}

QDateTime date(QStringView cell)
{
    return sqlDate(cell.toString());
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
    case Value::Type::Date:
        return dateDescription(value.toDate());
    case Value::Type::Array: {
        const ArrayPtr array = value.toArray();
        if (!array || array->isEmpty())
            return QStringLiteral("(\n)");
        // Texts are written as the log writes list items; other values by their description.
        StyledLog log;
        log.append(u"(\n");
        for (int i = 0; i < array->count(); ++i) {
            const Value &item = array->at(i);
            log.append(u"    ");
            if (item.isString())
                appendItem(log, item.toString(), StyledLog::Plain);
            else
                log.append(description(item));
            log.append(i + 1 < array->count() ? u",\n" : u"\n");
        }
        log.append(u")");
        return log.toPlainText();
    }
    default:
        return value.toString();
    }
}

void appendList(StyledLog &log, const QList<QStringView> &items, quint8 style)
{
    if (items.isEmpty()) {
        log.append(u"(\n)", style);
        return;
    }
    log.append(u"(\n", style);
    for (qsizetype i = 0; i < items.size(); ++i) {
        log.append(u"    ", style);
        appendItem(log, items.at(i), style);
        log.append(i + 1 < items.size() ? u",\n" : u"\n", style);
    }
    log.append(u")", style);
}

// The reference points into the table and may dangle once another day is added, so copy what is
// needed before the next call.
const Dates::Day &Dates::day(QDate date)
{
    const auto found = m_days.constFind(date.toJulianDay());
    if (found != m_days.cend())
        return *found;
    const QDateTime start = date.startOfDay();
    return *m_days.insert(date.toJulianDay(), {start, dateDescription(start)});
}

QDateTime Dates::date(QStringView cell)
{
    // How the writer writes a disabled date limit.
    if (cell.isEmpty())
        return {};
    const std::optional<QDate> canonical = canonicalDate(cell);
    if (!canonical)
        return ZNTVantoryImportCells::date(cell);
    return canonical->isValid() ? day(*canonical).start : QDateTime();
}

QString Dates::description(const QDateTime &date)
{
    // The table is looked up by day, but its text holds only for the start of that day, so a date
    // with another time of day is described afresh.
    if (date.isValid()) {
        const auto found = m_days.constFind(date.date().toJulianDay());
        // Compared by their local parts, which asks no time zone.
        if (found != m_days.cend() && found->start.timeSpec() == date.timeSpec() &&
            found->start.time() == date.time())
            return found->description;
    }
    return dateDescription(date);
}

} // namespace ZNTVantoryImportCells
