#pragma once
// How the import reads the cells of a product CSV row, and the text its log shows for a
// value it read. Cells are read as views of the row's text, so reading allocates nothing.

#include "Platform/StyledLog.h"
#include "Platform/Value.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace ZNTVantoryImportCells {

// The cell without white space and newline characters at both ends.
QStringView trimmedText(QStringView cell);
// The cell split at every "|"; parts are not trimmed and empty parts stay.
QList<QStringView> list(QStringView cell);
// Yes for "1" or "yes" in any letter case after trimming; no for anything else.
bool yesNo(QStringView cell);
// The whole cell as a number ("12", "-1", "1.5"; a point before the decimals, no grouping,
// no white space): an integer where the text has no decimals and fits, else a floating
// number; null where the cell is empty or not a number.
Value plainNumber(QStringView cell);
// The whole cell as a decimal number (always floating); null where it cannot be read.
Value decimalNumber(QStringView cell);
// A "yyyy-MM-dd" cell as the start of that local day; an invalid date where it names none.
QDateTime date(QStringView cell);

// The text of a logged value: a text unchanged, a boolean as 1 or 0, a number in plain
// decimal notation, a date as "yyyy-MM-dd HH:mm:ss +0000", a list one item a line between
// parentheses, and null as "(null)".
QString description(const Value &value);
// The list text of the items, appended to the log in the style.
void appendList(StyledLog &log, const QList<QStringView> &items, quint8 style = StyledLog::Plain);

// Date cells of one pass: the dates seen are kept with their log text, since every local day
// asks the system's time zone, which reads the zone's file each time.
class Dates final {
public:
    QDateTime date(QStringView cell);
    // The log text of a date this reader gave ("(null)" for an invalid one).
    QString description(const QDateTime &date);

private:
    struct Day {
        QDateTime start;
        QString description;
    };
    const Day &day(QDate date);

    QHash<qint64, Day> m_days;
};

} // namespace ZNTVantoryImportCells
