#pragma once
// Compact JSON text from dynamic values, written straight into UTF-8 bytes.

#include "Platform/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace JSONWriter {
// The compact JSON text of the value; nothing (and the reason in *error) when the value
// holds something JSON cannot carry: a date, data, styled text, an object, NaN or infinity.
std::optional<QByteArray> write(const Value &value, QString *error = nullptr);
// Appends the value's JSON text to out; answers false (out then holds a partial text).
bool append(QByteArray &out, const Value &value, QString *error = nullptr);
// Appends a JSON string.
void appendString(QByteArray &out, QStringView text);
} // namespace JSONWriter
