#pragma once
// The date text of a cost's validity ("yyyy-MM-dd HH:mm", local time), shared by the cart
// records and the string-to-date transformer of the editor.

#include <QDateTime>
#include <QString>

class DateFormatter;

namespace ZNTVantoryDateFormat {
inline const QString Format = QStringLiteral("yyyy-MM-dd HH:mm");
// A date formatter with the format.
DateFormatter formatter();
// The date as text in the local time zone.
QString format(const QDateTime &date);
// The local time that the text names; an invalid date when the text does not fit the format.
QDateTime parse(const QString &text);
} // namespace ZNTVantoryDateFormat
