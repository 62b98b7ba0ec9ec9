/*
 * Holds a styled text as one HTML string and converts it to and from plain text and QTextDocument,
 * parsing the string anew whenever its text is needed. Pictures come from local files or data
 * addresses, and bytes count as a picture only when QImageReader recognises them.
 * dataAddressForPicture() builds addresses in the base64 form that pictureAt() takes apart.
 */
#include "StyledText.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

namespace {

// The format of the bytes when an image reader takes them for a picture, else empty.
QByteArray pictureFormat(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    return reader.canRead() ? reader.format() : QByteArray();
}

QString mimeTypeForFormat(const QByteArray &format)
{
    if (format == "svg")
        return QStringLiteral("image/svg+xml");
    return QStringLiteral("image/") + QString::fromLatin1(format);
}

} // namespace

StyledText StyledText::fromHtml(const QString &html)
{
    StyledText t;
    t.m_html = html;
    return t;
}

StyledText StyledText::fromPlainText(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    // The trip through a document escapes characters that mean something in HTML, such as an
    // ampersand; stored directly, the text would be read as markup.
    return fromDocument(doc);
}

QString StyledText::plainText() const
{
    if (m_html.isEmpty())
        return {};
    QTextDocument doc;
    doc.setHtml(m_html);
    return doc.toPlainText();
}

bool StyledText::isEmpty() const
{
    return plainText().isEmpty();
}

void StyledText::toDocument(QTextDocument &doc) const
{
    doc.setHtml(m_html);
}

StyledText StyledText::fromDocument(const QTextDocument &doc)
{
    StyledText t;
    // toHtml() writes a full HTML skeleton even for an empty document, so m_html stays empty here
    // and plainText() can answer without parsing.
    if (!doc.isEmpty())
        t.m_html = doc.toHtml();
    return t;
}

std::optional<StyledText::Picture> StyledText::pictureAt(const QString &source)
{
    QByteArray data;
    if (source.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = source.indexOf(u',');
        if (comma < 0)
            return std::nullopt;
        // For data:image/png;base64,AAAA the comma is at 21, so the header is the 16 characters
        // image/png;base64 and the payload starts at 22.
        const QString header = source.mid(5, comma - 5);
        const QByteArray payload = source.mid(comma + 1).toLatin1();
        data = header.endsWith(QLatin1String(";base64")) ? QByteArray::fromBase64(payload)
                                                         : QByteArray::fromPercentEncoding(payload);
    } else {
        const QUrl url(source);
        const QString local = url.isLocalFile() ? url.toLocalFile() : source;
        const QFileInfo info(local);
        // A web address or a relative path is kept as given above, is not absolute and ends here,
        // so no result depends on the working directory.
        if (!info.isAbsolute() || !info.isFile())
            return std::nullopt;
        QFile file(local);
        // The header decides before the whole file is read.
        if (!file.open(QIODevice::ReadOnly) || QImageReader::imageFormat(&file).isEmpty() || !file.seek(0))
            return std::nullopt;
        data = file.readAll();
    }
    // Whatever the address claims, only bytes that read as a picture are one.
    const QByteArray format = pictureFormat(data);
    if (format.isEmpty())
        return std::nullopt;
    return Picture{data, format};
}

std::optional<QString> StyledText::dataAddressForPicture(const QByteArray &data)
{
    const QByteArray format = pictureFormat(data);
    if (format.isEmpty())
        return std::nullopt;
    return QStringLiteral("data:%1;base64,%2")
        .arg(mimeTypeForFormat(format), QString::fromLatin1(data.toBase64()));
}

QString StyledText::suffixForFormat(const QByteArray &format)
{
    return format == "jpeg" ? QStringLiteral("jpg") : QString::fromLatin1(format);
}

bool StyledText::operator==(const StyledText &other) const
{
    // Two texts without any characters are equal whatever their markup; otherwise the HTML must
    // match exactly, so the same words with different markup differ.
    return m_html == other.m_html || (isEmpty() && other.isEmpty() && plainText() == other.plainText());
}
