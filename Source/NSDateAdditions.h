#pragma once
// Date texts in the formats the shop's database and files use, in local time.

#include <QDateTime>
#include <QString>

// "yyyy-MM-dd"
QString descriptionSQLDateFormat(const QDateTime &date);
// "yyyy-MM-dd HH:mm:ss" on the 24-hour clock
QString descriptionSQLDateTimeFormat(const QDateTime &date);
