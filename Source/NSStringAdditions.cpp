/*
 * Turns text into forms that are ready for file names, PHP literals, CSV fields, dates, digests
 * and addresses. Each helper works on its own copy and keeps no state between calls, so they can
 * be called in any order.
 */
#include "NSStringAdditions.h"

#include <QCryptographicHash>
#include <QDate>
#include <QUrl>

QString webSafe(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is judged as one code point, so an emoji gives one "-" instead of two.
        // A lone surrogate falls through to the single-unit test below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            if (QChar::isLetterOrNumber(code) || QChar::isMark(code)) {
                result.append(c).append(text.at(i + 1));
            } else {
                result.append(u'-');
            }
            ++i;
            continue;
        }
        if (c.isLetterOrNumber() || c.isMark() || c == u'.' || c == u'-' || c == u'_') {
            result.append(c);
        } else {
            result.append(u'-');
        }
    }
    return result;
}

QString phpSafe(const QString &text)
{
    QString result = text;
    // Backslashes go first. In the other order, the backslash put before a quote would itself be
    // doubled and the quote would end the PHP literal.
    result.replace(u'\\', QStringLiteral("\\\\"));
    result.replace(u'\'', QStringLiteral("\\'"));
    return result;
}

QString csvQuoted(const QString &text)
{
    QString inner = text;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QDateTime sqlDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // Well-formed text that names no real day, such as "2023-02-30", also ends here.
    if (!date.isValid()) {
        return {};
    }
    return date.startOfDay();
}

QString md5Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString percentEscaped(const QString &text)
{
    // The characters that may stand in an address as they are; everything else is escaped.
    static const QByteArray kept = QByteArrayLiteral("!$&'()*+,-./:;=?@_~");
    // "%" is not among the kept characters, so text that is already escaped gets escaped again:
    // "%20" becomes "%2520".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kept));
}

QString stringByRemovingSuffix(const QString &text, const QString &suffix)
{
    if (!suffix.isEmpty() && text.endsWith(suffix)) {
        return text.left(text.size() - suffix.size());
    }
    return text;
}
