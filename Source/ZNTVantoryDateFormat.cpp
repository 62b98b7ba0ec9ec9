/*
 * Converts dates to text and back through a formatter built per call; parse first trims
 * surrounding white space.
 */
#include "ZNTVantoryDateFormat.h"

#include "Platform/Formatter.h"

QString ZNTVantoryDateFormat::format(const QDateTime &date)
{
    return formatter().stringFromDate(date);
}

QDateTime ZNTVantoryDateFormat::parse(const QString &text)
{
    return formatter().dateFromString(text.trimmed());
}

DateFormatter ZNTVantoryDateFormat::formatter()
{
    return DateFormatter(Format);
}
