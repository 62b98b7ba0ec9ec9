#include "ZNTVantoryDateFormat.h"

#include <QLocale>

QString ZNTVantoryDateFormat::format(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date.toLocalTime(), Format);
}

QDateTime ZNTVantoryDateFormat::parse(const QString &text)
{
    return QLocale::c().toDateTime(text.trimmed(), Format);
}
