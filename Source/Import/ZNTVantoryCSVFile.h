#pragma once
// Reading a CSV file for the import: its bytes are checked to be UTF-8 and decoded a piece at
// a time, so the text is held once, decoded, and never beside a copy of the whole file.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ZNTVantoryCSVFile {

// The whole file's text without a byte order mark; nothing, with `error` set, when it cannot
// be read or its bytes are not UTF-8.
std::optional<QString> readUTF8(const QString &path, QString *error);

} // namespace ZNTVantoryCSVFile
