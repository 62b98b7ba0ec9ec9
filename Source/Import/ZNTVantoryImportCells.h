#pragma once
// How the import reads the cells of a product CSV row, and the text its log shows for a
// value it read.

#include "Platform/Value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ZNTVantoryImportCells {

// The cell without white space and newline characters at both ends.
QString trimmedText(const QString &cell);
// The cell split at every "|"; parts are not trimmed and empty parts stay.
QStringList list(const QString &cell);
// Yes for "1" or "yes" in any letter case after trimming; no for anything else.
bool yesNo(const QString &cell);
// The whole cell as a number ("12", "-1", "1.5"; a point before the decimals, no grouping,
// no white space): an integer where the text has no decimals and fits, else a floating
// number; null where the cell is empty or not a number.
Value plainNumber(const QString &cell);
// The whole cell as a decimal number (always floating); null where it cannot be read.
Value decimalNumber(const QString &cell);
// A "yyyy-MM-dd" cell as the start of that local day; an invalid date where it names none.
QDateTime date(const QString &cell);

// The text of a logged value: a text unchanged, a boolean as 1 or 0, a number in plain
// decimal notation, a date as "yyyy-MM-dd HH:mm:ss +0000", a list one item a line between
// parentheses, and null as "(null)".
QString description(const Value &value);

} // namespace ZNTVantoryImportCells
