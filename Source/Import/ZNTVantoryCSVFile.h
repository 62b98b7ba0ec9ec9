#pragma once
// Reading a CSV file for the import: its bytes, checked to be UTF-8 and kept as they are, so
// the reader takes them without a copy in another encoding.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ZNTVantoryCSVFile {

// Where the bytes are not UTF-8 (what a UTF-8 decoder refuses: stray and overlong sequences,
// surrogates, code points past U+10FFFF), the offset of the first bad byte; else -1.
qsizetype invalidUTF8At(const QByteArray &bytes);

// The whole file as UTF-8 text without a byte order mark; nothing, with `error` set, when it
// cannot be read or its bytes are not UTF-8.
std::optional<QByteArray> readUTF8(const QString &path, QString *error);

} // namespace ZNTVantoryCSVFile
