#include "NSDateAdditions.h"

#include <cstdio>

namespace {

// Formats by hand: QDateTime::toString parses its format at every call.
QString format(const QDateTime &date, bool withTime)
{
    if (!date.isValid()) {
        return {};
    }
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    char buffer[48];
    const int length =
        withTime ? std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", day.year(),
                                 day.month(), day.day(), time.hour(), time.minute(), time.second())
                 : std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", day.year(), day.month(), day.day());
    return QString::fromLatin1(buffer, length);
}

} // namespace

QString descriptionSQLDateFormat(const QDateTime &date)
{
    return format(date, false);
}

QString descriptionSQLDateTimeFormat(const QDateTime &date)
{
    return format(date, true);
}
