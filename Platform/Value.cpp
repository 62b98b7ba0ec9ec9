#include "Value.h"

#include "Array.h"
#include "Dictionary.h"
#include "Object.h"

#include <QLocale>
#include <QRegularExpression>

#include <ostream>

namespace {

// Leading number of a text, as the platform's integerValue/doubleValue read it.
double leadingNumber(const QString &s, bool integer)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return 0;
    const QString text = m.captured(1);
    if (integer) {
        static const QRegularExpression intRe(QStringLiteral("^[+-]?\\d*"));
        return double(intRe.match(text).captured(0).toLongLong());
    }
    return text.toDouble();
}

} // namespace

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
        const QChar c = s.at(0).toLower();
        if (c == QLatin1Char('y') || c == QLatin1Char('t'))
            return true;
        return leadingNumber(s, true) != 0;
    }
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
        return qint64(std::get<double>(m_v));
    case Type::String:
        return qint64(leadingNumber(std::get<QString>(m_v), true));
    default:
        return 0;
    }
}

quint64 Value::toUInt() const
{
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
        return leadingNumber(std::get<QString>(m_v), false);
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
        return QString::number(std::get<double>(m_v), 'g', QLocale::FloatingPointShortest);
    case Type::String:
        return std::get<QString>(m_v);
    case Type::Date:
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
    if (isNumber() && other.isNumber()) {
        if (type() == Type::Double || other.type() == Type::Double)
            return toDouble() == other.toDouble();
        return toInt() == other.toInt();
    }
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
    case Type::Object:
        return toObject() == other.toObject();
    default:
        return false;
    }
}

bool Value::isSame(const Value &other) const
{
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
    return *this;
}

QString Value::debugString() const
{
    switch (type()) {
    case Type::Null:
        return QStringLiteral("null");
    case Type::String:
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

void PrintTo(const Value &v, std::ostream *os)
{
    *os << v.debugString().toStdString();
}
