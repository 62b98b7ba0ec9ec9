/*
 * Turns numbers into text for a panel field and typed text back into numbers. Both directions go
 * through the same rounding to m_decimals, so a stored value and its display agree. Reading goes
 * further: it tries two locales, checks the optional bounds and picks an integer or a
 * floating-point Value for the result.
 */
#include "ZNTVantoryPanelNumberFormatter.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

#include <QLocale>

#include <cmath>

namespace {

// Shifts the wanted digits in front of the point, rounds halves away from zero and shifts back:
// 2.346 with 2 decimals becomes 234.6, then 235, then 2.35.
double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

Value numberValue(double value)
{
    // Below 9.0e15 a double still holds each whole number exactly and the cast fits qint64. So
    // 12.0 is stored as the integer 12, while 12.5 stays a double.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

QString shortest(double value)
{
    // Gives the fewest digits that read back as the same double, with a point as decimal separator
    // whatever the system locale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

ZNTVantoryPanelNumberFormatter::ZNTVantoryPanelNumberFormatter(int decimals, std::optional<double> minimum,
                                                               std::optional<double> maximum)
    : m_decimals(qBound(0, decimals, 15))
    , m_minimum(minimum)
    , m_maximum(maximum)
{}

QString ZNTVantoryPanelNumberFormatter::format() const
{
    if (m_decimals <= 0)
        return QStringLiteral("0");
    return QStringLiteral("0.%1").arg(QString(m_decimals, u'#'));
}

QString ZNTVantoryPanelNumberFormatter::stringForObjectValue(const Value &value) const
{
    // Null, blank text and other kinds of value show as an empty field, not as 0.
    if (!value.isNumber() && !(value.isString() && !value.toString().trimmed().isEmpty()))
        return {};
    const double number = rounded(value.toDouble(), m_decimals);
    return shortest(number);
}

bool ZNTVantoryPanelNumberFormatter::getObjectValue(Value *object, const QString &string,
                                                    QString *errorDescription) const
{
    QString text = string.trimmed();
    if (text.isEmpty()) {
        if (object)
            *object = Value();
        return true;
    }
    // Lenient: the system's decimal separator, grouping and a comma as decimal point.
    bool ok = false;
    // The system locale goes first, so "1,500" is 1500 where the comma groups digits. Only text it
    // rejects is read again with commas as points, which makes "1,5" 1.5.
    double number = QLocale::system().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text.replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(number)) {
        if (errorDescription)
            *errorDescription = ZNTVantory::bundle().localizedString(QStringLiteral("PanelNumberError"));
        return false;
    }
    // Rounding comes before the range check, so the bounds apply to the number that would be
    // stored: with no decimals and a maximum of 10, 10.4 passes as 10 and 10.5 fails as 11. Both
    // bounds are inclusive, and a rejected entry leaves *object untouched.
    number = rounded(number, m_decimals);
    if ((m_minimum && number < *m_minimum) || (m_maximum && number > *m_maximum)) {
        if (errorDescription) {
            QString error = ZNTVantory::bundle().localizedString(QStringLiteral("PanelNumberRangeError"));
            error.replace(QStringLiteral("%min%"), m_minimum ? shortest(*m_minimum) : QStringLiteral("-∞"));
            error.replace(QStringLiteral("%max%"), m_maximum ? shortest(*m_maximum) : QStringLiteral("∞"));
            *errorDescription = error;
        }
        return false;
    }
    if (object)
        *object = numberValue(number);
    return true;
}
