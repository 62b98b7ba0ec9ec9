#include "JSONWriter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

void appendString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    const char *begin = utf8.constData();
    const char *end = begin + utf8.size();
    const char *run = begin;
    for (const char *p = begin; p != end; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            const char escaped[6] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 0xf]};
            out.append(escaped, 6);
        }
        }
    }
    out.append(run, end - run);
    out.append('"');
}

bool appendDouble(QByteArray &out, double d, QString *error)
{
    if (!std::isfinite(d)) {
        if (error) {
            *error = QStringLiteral("number is not finite");
        }
        return false;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    out.append(buffer, result.ptr - buffer);
    return true;
}

bool fail(QString *error, const Value &value)
{
    if (error) {
        *error = QStringLiteral("value cannot be written as JSON: %1").arg(value.debugString());
    }
    return false;
}

} // namespace

namespace JSONWriter {

bool append(QByteArray &out, const Value &value, QString *error)
{
    switch (value.type()) {
    case Value::Type::Null:
        out.append("null", 4);
        return true;
    case Value::Type::Bool:
        value.toBool() ? out.append("true", 4) : out.append("false", 5);
        return true;
    case Value::Type::Integer: {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.toInt());
        out.append(buffer, result.ptr - buffer);
        return true;
    }
    case Value::Type::Double:
        return appendDouble(out, value.toDouble(), error);
    case Value::Type::String:
        appendString(out, value.toString());
        return true;
    case Value::Type::Array: {
        out.append('[');
        bool first = true;
        for (const Value &item : *value.toArray()) {
            if (!first) {
                out.append(',');
            }
            first = false;
            if (!append(out, item, error)) {
                return false;
            }
        }
        out.append(']');
        return true;
    }
    case Value::Type::Dictionary: {
        out.append('{');
        bool first = true;
        const QMap<QString, Value> &items = value.toDictionary()->items();
        for (auto it = items.cbegin(); it != items.cend(); ++it) {
            if (!first) {
                out.append(',');
            }
            first = false;
            appendString(out, it.key());
            out.append(':');
            if (!append(out, it.value(), error)) {
                return false;
            }
        }
        out.append('}');
        return true;
    }
    case Value::Type::Date:
    case Value::Type::Data:
    case Value::Type::StyledText:
    case Value::Type::Object:
        break;
    }
    return fail(error, value);
}

std::optional<QByteArray> write(const Value &value, QString *error)
{
    QByteArray out;
    out.reserve(256);
    if (!append(out, value, error)) {
        return std::nullopt;
    }
    return out;
}

} // namespace JSONWriter
