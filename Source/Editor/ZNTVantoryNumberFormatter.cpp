/*
 * Converts between stored numbers and the text of a field. An entry is trimmed, checked for
 * emptiness, parsed, then tested for wholeness or rounded as its style asks, held against the
 * bounds and only then stored, so a refused entry leaves the object untouched. The style also
 * decides the stored kind and how many digits are shown.
 */
#include "ZNTVantoryNumberFormatter.h"

#include "Platform/Bundle.h"
#include "Source/ZNTVantory.h"

#include <QLocale>

#include <cmath>

namespace {

double rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool isWhole(double value)
{
    // The limit lies under 2^53, so each whole number that passes is held exactly by a double and
    // fits qint64.
    return std::trunc(value) == value && std::fabs(value) < 9.0e15;
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString localized(const QString &key)
{
    return ZNTVantory::bundle().localizedString(key);
}

} // namespace

// An integer style drops the decimals given; other styles bound them to 0 to 15, which also keeps
// the scale in rounded() finite.
ZNTVantoryNumberFormatter::ZNTVantoryNumberFormatter(Style style, int decimals, std::optional<double> minimum,
                                                     std::optional<double> maximum)
    : m_style(style)
    , m_decimals(style == Style::Integer ? 0 : qBound(0, decimals, 15))
    , m_minimum(minimum)
    , m_maximum(maximum)
{}

ZNTVantoryNumberFormatter ZNTVantoryNumberFormatter::panelFormatter(int decimals,
                                                                    std::optional<double> minimum,
                                                                    std::optional<double> maximum)
{
    ZNTVantoryNumberFormatter formatter(Style::Automatic, decimals, minimum, maximum);
    formatter.setAllowsEmpty(true);
    return formatter;
}

QString ZNTVantoryNumberFormatter::format() const
{
    if (m_decimals <= 0)
        return QStringLiteral("0");
    return QStringLiteral("0.%1").arg(QString(m_decimals, u'#'));
}

QString ZNTVantoryNumberFormatter::stringForObjectValue(const Value &value) const
{
    if (!value.isNumber() && !(value.isString() && !value.toString().trimmed().isEmpty()))
        return {};
    // A floating-point field shows every digit it holds, and at least its fraction digits
    // (a price of 3.2 as 3.20); the other fields show their format's.
    const double number = value.toDouble();
    if (m_style != Style::Decimal)
        return shortest(rounded(number, m_decimals));
    const QString text = shortest(number);
    const qsizetype point = text.indexOf(u'.');
    // With 2 decimals, "3.2" has 1 fraction digit and is padded to "3.20", while "3.14159" has 5
    // and stays. Text with an exponent is left alone, as its digits after the point cannot be
    // counted this way.
    const qsizetype fraction = point < 0 ? 0 : text.size() - point - 1;
    if (fraction >= m_decimals || text.contains(u'e'))
        return text;
    return QString::number(number, 'f', m_decimals);
}

bool ZNTVantoryNumberFormatter::getObjectValue(Value *object, const QString &string,
                                               QString *errorDescription) const
{
    const auto refuse = [&](const QString &key) {
        if (errorDescription)
            *errorDescription = localized(key);
        return false;
    };
    QString text = string.trimmed();
    if (text.isEmpty()) {
        if (!m_allowsEmpty)
            return refuse(QStringLiteral("PanelNumberError"));
        if (object)
            *object = Value();
        return true;
    }
    // Lenient: the system's decimal separator and grouping, or a point or comma as decimal point.
    bool ok = false;
    double number = QLocale::system().toDouble(text, &ok);
    // The system's reading goes first: under English settings "1,234" is 1234 by grouping, while
    // "12,5" fails there and becomes 12.5 here.
    if (!ok)
        number = QLocale::c().toDouble(text.replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(number))
        return refuse(QStringLiteral("PanelNumberError"));
    if (m_style == Style::Integer && !isWhole(number))
        return refuse(QStringLiteral("WholeNumberError"));
    // Rounding comes before the bounds check: with 2 decimals and a maximum of 10, an entry of
    // 10.004 becomes 10 and is taken.
    if (m_style == Style::Automatic)
        number = rounded(number, m_decimals);
    if ((m_minimum && number < *m_minimum) || (m_maximum && number > *m_maximum)) {
        if (errorDescription) {
            QString error = localized(QStringLiteral("PanelNumberRangeError"));
            error.replace(QStringLiteral("%min%"), m_minimum ? shortest(*m_minimum) : QStringLiteral("-∞"));
            error.replace(QStringLiteral("%max%"), m_maximum ? shortest(*m_maximum) : QStringLiteral("∞"));
            *errorDescription = error;
        }
        return false;
    }
    if (object) {
        // In the automatic style "3.00" is stored as the integer 3 and "3.25" as a double. Whole
        // numbers of 9.0e15 and more stay doubles, which keeps the cast in range.
        if (m_style == Style::Decimal || (m_style == Style::Automatic && !isWhole(number)))
            *object = number;
        else
            *object = qint64(number);
    }
    return true;
}
