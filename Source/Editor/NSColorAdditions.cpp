/*
 * Converts colours to "#rrggbb" text and back. Writing scales each fraction to a byte; reading
 * strips one "#", scans the digits into a 32-bit number and takes red, green and blue from its low
 * three bytes.
 */
#include "NSColorAdditions.h"

#include <limits>

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

int component(double fraction)
{
    // The cast truncates, so the factor stays just below 256: 1.0 gives 255, where 256 would need
    // a third hex digit, and 0.5 gives 127.
    return int(fraction * 255.99998474121094);
}

} // namespace

QString hexValue(const Color &color)
{
    // Our colours are all RGB, so the conversion to calibrated RGB never fails.
    return QString::asprintf("#%02x%02x%02x", component(color.redComponent()),
                             component(color.greenComponent()), component(color.blueComponent()));
}

bool scanHexInt(const QString &text, quint32 *value)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    // "0x" counts as a prefix only when a digit follows; otherwise the "0" is the number.
    if (i + 2 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X') &&
        hexDigit(text.at(i + 2)) >= 0)
        i += 2;
    quint64 result = 0;
    bool overflow = false;
    const qsizetype start = i;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        result = result * 16 + quint64(digit);
        if (result > std::numeric_limits<quint32>::max()) {
            overflow = true;
            // Restarting from zero keeps the 64-bit sum from wrapping while the remaining digits
            // are read; the flag alone then decides the result.
            result = 0;
        }
    }
    if (i == start)
        return false;
    if (value)
        *value = overflow ? std::numeric_limits<quint32>::max() : quint32(result);
    return true;
}

std::shared_ptr<Color> colorWithHexValue(const QString &hex)
{
    QString digits = hex;
    if (digits.startsWith(u'#'))
        digits.remove(0, 1);
    quint32 value = 0;
    // Text without leading hex digits leaves the value at 0, which gives black.
    scanHexInt(digits, &value);
    return Color::colorWithDeviceRed(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
                                     (value & 0xff) / 255.0, 1.0);
}
