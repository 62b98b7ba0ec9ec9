/*
 * Implements the conversions, comparisons, copies and debug text of Value by switching on type().
 * That type is the index of the variant's active alternative, so the Type enumerators and the
 * alternatives of m_v must keep the same order. Texts read as numbers all pass through
 * leadingNumberText(), whichever conversion asks. Container and object accessors hand out the
 * shared pointer, and null for a value of another type.
 */
#include "Value.h"

#include "Array.h"
#include "Dictionary.h"
#include "Object.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// The leading number of a text ("12abc", " 3.5"), as the platform's doubleValue reads it.
QString leadingNumberText(const QString &s)
{
    // The exponent counts only when complete: " -3.5e2x" gives "-3.5e2", but "1e" gives "1". With
    // no number in front, as in "abc", the capture is empty.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    return re.match(s).captured(1);
}

double leadingDouble(const QString &s)
{
    return leadingNumberText(s).toDouble();
}

// The integer part of the leading number, as integerValue reads it; too many digits give the
// nearest integer there is.
qint64 leadingInteger(const QString &s)
{
    // Stops at the first character that is not a digit, so the exponent plays no part: "1e3" is 1
    // here but 1000 in leadingDouble(), and ".5" has no digits and gives 0.
    static const QRegularExpression intRe(QStringLiteral("^[+-]?\\d+"));
    const QString digits = intRe.match(leadingNumberText(s)).captured(0);
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (ok)
        return n;
    // The pattern lets only digits and a sign through, so the conversion can fail only by
    // overflow; the sign picks the end of the range.
    return digits.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                               : std::numeric_limits<qint64>::max();
}

// A floating number as an integer: cut towards zero, held to the integer range (NaN is 0).
qint64 truncatedInteger(double d)
{
    if (std::isnan(d))
        return 0;
    // As a double this constant rounds up to 2 to the 63rd, the first value that no longer fits,
    // hence >= and not >. The bounds come before the cast because casting a double out of range is
    // undefined.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

} // namespace

// A null pointer makes a Null value, not an Array holding nothing, so operator== and debugString()
// can dereference without a test. The next two constructors do the same.
Value::Value(ArrayPtr a)
    : m_v(a ? decltype(m_v)(std::move(a)) : decltype(m_v)())
{}
Value::Value(DictionaryPtr d)
    : m_v(d ? decltype(m_v)(std::move(d)) : decltype(m_v)())
{}
Value::Value(ObjectPtr o)
    : m_v(o ? decltype(m_v)(std::move(o)) : decltype(m_v)())
{}

bool Value::toBool() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v);
    case Type::Integer:
        return std::get<qint64>(m_v) != 0;
    case Type::Double:
        return std::get<double>(m_v) != 0.0;
    case Type::String: {
        const QString s = std::get<QString>(m_v).trimmed();
        if (s.isEmpty())
            return false;
        // One letter decides: "Yes" and "true" are true. Otherwise the integer part does, so "12"
        // is true, while "no" and "0.9" are false.
        const QChar c = s.at(0).toLower();
        if (c == QLatin1Char('y') || c == QLatin1Char('t'))
            return true;
        return leadingInteger(s) != 0;
    }
    // Dates, data, styled texts, containers and objects are false whatever they hold.
    default:
        return false;
    }
}

qint64 Value::toInt() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v) ? 1 : 0;
    case Type::Integer:
        return std::get<qint64>(m_v);
    case Type::Double:
        return truncatedInteger(std::get<double>(m_v));
    case Type::String:
        return leadingInteger(std::get<QString>(m_v));
    default:
        return 0;
    }
}

quint64 Value::toUInt() const
{
    // Keeps the bit pattern, so a value built from a large unsigned number comes back intact, and
    // -1 gives 18446744073709551615.
    return quint64(toInt());
}

double Value::toDouble() const
{
    switch (type()) {
    case Type::Bool:
    case Type::Integer:
        return double(toInt());
    case Type::Double:
        return std::get<double>(m_v);
    case Type::String:
        return leadingDouble(std::get<QString>(m_v));
    default:
        return 0;
    }
}

QString Value::toString() const
{
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(m_v) ? QStringLiteral("1") : QStringLiteral("0");
    case Type::Integer:
        return QString::number(std::get<qint64>(m_v));
    case Type::Double:
        // The fewest digits that still read back as the same double: 0.1 gives "0.1" and 3.0 gives
        // "3".
        return QString::number(std::get<double>(m_v), 'g', QLocale::FloatingPointShortest);
    case Type::String:
        return std::get<QString>(m_v);
    case Type::Date:
        // This format leaves out the milliseconds.
        return std::get<QDateTime>(m_v).toString(Qt::ISODate);
    case Type::StyledText:
        return std::get<StyledText>(m_v).plainText();
    default:
        return {};
    }
}

QDateTime Value::toDate() const
{
    return type() == Type::Date ? std::get<QDateTime>(m_v) : QDateTime();
}
QByteArray Value::toData() const
{
    return type() == Type::Data ? std::get<QByteArray>(m_v) : QByteArray();
}
StyledText Value::toStyledText() const
{
    return type() == Type::StyledText ? std::get<StyledText>(m_v) : StyledText();
}
ArrayPtr Value::toArray() const
{
    return type() == Type::Array ? std::get<ArrayPtr>(m_v) : nullptr;
}
DictionaryPtr Value::toDictionary() const
{
    return type() == Type::Dictionary ? std::get<DictionaryPtr>(m_v) : nullptr;
}
ObjectPtr Value::toObject() const
{
    return type() == Type::Object ? std::get<ObjectPtr>(m_v) : nullptr;
}

QStringList Value::toStringList() const
{
    QStringList out;
    if (auto a = toArray())
        for (const Value &v : *a)
            out << v.toString();
    return out;
}

bool Value::operator==(const Value &other) const
{
    // Two integers are compared as integers because doubles would merge large neighbours, such as
    // 9007199254740992 and 9007199254740993. Once a double takes part, both sides are compared as
    // doubles.
    if (isNumber() && other.isNumber()) {
        if (type() == Type::Double || other.type() == Type::Double)
            return toDouble() == other.toDouble();
        return toInt() == other.toInt();
    }
    // Beyond numbers there is no conversion: the text "1" does not equal the number 1.
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Null:
        return true;
    case Type::String:
        return std::get<QString>(m_v) == std::get<QString>(other.m_v);
    case Type::Date:
        return std::get<QDateTime>(m_v) == std::get<QDateTime>(other.m_v);
    case Type::Data:
        return std::get<QByteArray>(m_v) == std::get<QByteArray>(other.m_v);
    case Type::StyledText:
        return std::get<StyledText>(m_v) == std::get<StyledText>(other.m_v);
    case Type::Array:
        return *toArray() == *other.toArray();
    case Type::Dictionary:
        return *toDictionary() == *other.toDictionary();
    // Objects are equal only when they are the same object; their contents are not compared.
    case Type::Object:
        return toObject() == other.toObject();
    default:
        return false;
    }
}

bool Value::isSame(const Value &other) const
{
    // Stricter than operator== for numbers too: true and 1 are equal but not the same.
    if (type() != other.type())
        return false;
    switch (type()) {
    case Type::Array:
        return toArray() == other.toArray();
    case Type::Dictionary:
        return toDictionary() == other.toDictionary();
    case Type::Object:
        return toObject() == other.toObject();
    default:
        return *this == other;
    }
}

Value Value::deepCopy() const
{
    if (auto a = toArray())
        return a->deepCopy();
    if (auto d = toDictionary())
        return d->deepCopy();
    // The remaining kinds are held by value, apart from objects, whose pointer is copied.
    return *this;
}

QString Value::debugString() const
{
    switch (type()) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::String:
        // The quotes tell the text "1" from the number 1 in the output.
        return QLatin1Char('"') + toString() + QLatin1Char('"');
    case Type::Bool:
        return std::get<bool>(m_v) ? QStringLiteral("YES") : QStringLiteral("NO");
    case Type::Array: {
        QStringList parts;
        for (const Value &v : *toArray())
            parts << v.debugString();
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Type::Dictionary: {
        QStringList parts;
        // The temporary pointer ends with this statement, but m_v still owns the dictionary, so it
        // outlives the loop.
        const auto &items = toDictionary()->items();
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            parts << it.key() + QStringLiteral(": ") + it.value().debugString();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Type::Object:
        return QLatin1Char('<') + toObject()->className() + QLatin1Char('>');
    case Type::Data:
        return QStringLiteral("<data %1 bytes>").arg(toData().size());
    case Type::StyledText:
        return QStringLiteral("<styled \"%1\">").arg(toStyledText().plainText());
    default:
        return toString();
    }
}

// GoogleTest finds this function by its name and argument type and uses it to print values in
// failure messages.
void PrintTo(const Value &v, std::ostream *os)
{
    *os << v.debugString().toStdString();
}
