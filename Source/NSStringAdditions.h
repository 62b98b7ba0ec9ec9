#pragma once
// Text helpers shared by publishing and the CSV import and export.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Every character other than a letter, mark, digit, ".", "-" or "_" becomes one "-".
QString webSafe(const QString &text);
// Escaped for a single-quoted PHP string literal: backslashes doubled, then quotes escaped.
QString phpSafe(const QString &text);
// One quoted CSV field: double quotes doubled, the whole wrapped in double quotes.
QString csvQuoted(const QString &text);
// The start of the local day that "yyyy-MM-dd" text names; an invalid date when it names none.
QDateTime sqlDate(const QString &text);
// MD5 digest of the text's UTF-8 bytes as 32 lower-case hex digits.
QString md5Hex(const QString &text);
// Percent-escapes what may not stand in an address (blanks, non-ASCII letters) as UTF-8
// bytes, keeping the delimiters such as "/", ":" and "?".
QString percentEscaped(const QString &text);
// The text without one trailing suffix, when it ends with it.
QString stringByRemovingSuffix(const QString &text, const QString &suffix);
