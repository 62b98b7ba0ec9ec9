#include "JSONWriter.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Encodes straight into the output: each UTF-16 unit takes at most six bytes here (a
// control character as \u00XX; a surrogate pair takes four bytes for two units).
void appendString(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + 2 + text.size() * 6);
    char *p = out.data() + start;
    *p++ = '"';
    const char16_t *s = text.utf16();
    const char16_t *end = s + text.size();
    while (s != end) {
        const char16_t c = *s++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\') {
                *p++ = char(c);
                continue;
            }
            *p++ = '\\';
            switch (c) {
            case '"':
                *p++ = '"';
                break;
            case '\\':
                *p++ = '\\';
                break;
            case '\n':
                *p++ = 'n';
                break;
            case '\r':
                *p++ = 'r';
                break;
            case '\t':
                *p++ = 't';
                break;
            default:
                *p++ = 'u';
                *p++ = '0';
                *p++ = '0';
                *p++ = hexDigits[c >> 4];
                *p++ = hexDigits[c & 0xf];
            }
        } else if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && s != end && QChar::isLowSurrogate(*s)) {
            const char32_t code = QChar::surrogateToUcs4(c, *s++);
            *p++ = char(0xf0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3f));
            *p++ = char(0x80 | ((code >> 6) & 0x3f));
            *p++ = char(0x80 | (code & 0x3f));
        } else {
            // A lone surrogate cannot be encoded: the replacement character stands in.
            const char16_t unit = QChar::isSurrogate(c) ? char16_t(0xfffd) : c;
            *p++ = char(0xe0 | (unit >> 12));
            *p++ = char(0x80 | ((unit >> 6) & 0x3f));
            *p++ = char(0x80 | (unit & 0x3f));
        }
    }
    *p++ = '"';
    out.resize(p - out.data());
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

void appendString(QByteArray &out, QStringView text)
{
    ::appendString(out, text);
}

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
