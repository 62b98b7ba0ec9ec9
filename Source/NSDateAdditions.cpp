#include "NSDateAdditions.h"

QString descriptionSQLDateFormat(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

QString descriptionSQLDateTimeFormat(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
