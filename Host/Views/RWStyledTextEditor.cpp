/*
 * Keeps links and pictures in a rich-text document under control while the author types, pastes
 * and drops. Format changes pass through leaveLinkAtItsEnd(), so typing does not carry a link on.
 * Pictures enter through insertPicture(), which stores each under an address made from its bytes,
 * and loadResource() later turns picture addresses back into images.
 */
#include "RWStyledTextEditor.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>

RWStyledTextEditor::RWStyledTextEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QTextEdit::textChanged, this, &RWStyledTextEditor::attributedStringChanged);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &RWStyledTextEditor::leaveLinkAtItsEnd);
}

// Bold, italic and size stay. Colour and underline go whether the link or the author set them,
// since the format does not tell them apart.
QTextCharFormat RWStyledTextEditor::withoutLink(QTextCharFormat format)
{
    format.setAnchor(false);
    format.clearProperty(QTextFormat::AnchorHref);
    format.clearForeground();
    format.setFontUnderline(false);
    return format;
}

void RWStyledTextEditor::leaveLinkAtItsEnd()
{
    const QTextCharFormat format = currentCharFormat();
    const QTextCursor cursor = textCursor();
    if (!format.isAnchor() || cursor.hasSelection())
        return;
    // A cursor's charFormat() describes the character before it, so a copy moved one step on shows
    // the character to the right. At the end of the document the copy cannot move, which counts as
    // outside the link.
    QTextCursor next(cursor);
    next.movePosition(QTextCursor::NextCharacter);
    const bool inside = next.position() != cursor.position() && next.block() == cursor.block() &&
                        next.charFormat().isAnchor() && next.charFormat().anchorHref() == format.anchorHref();
    // This signals a format change again, but the new format is no anchor, so the nested call
    // returns at once.
    if (!inside)
        setCurrentCharFormat(withoutLink(format));
}

StyledText RWStyledTextEditor::attributedString() const
{
    return StyledText::fromDocument(*document());
}

void RWStyledTextEditor::setAttributedString(const StyledText &text)
{
    if (text == attributedString())
        return;
    m_showingGivenText = true;
    text.toDocument(*document());
    m_showingGivenText = false;
}

bool RWStyledTextEditor::insertPicture(const QByteArray &data)
{
    const std::optional<QString> address = StyledText::dataAddressForPicture(data);
    if (!address)
        return false;
    QTextImageFormat format;
    format.setName(*address);
    textCursor().insertImage(format);
    return true;
}

QVariant RWStyledTextEditor::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource)
        return QTextEdit::loadResource(type, name);
    QImage image;
    if (const auto picture = StyledText::pictureAt(name.toString()))
        image.loadFromData(picture->data, picture->format.constData());
    // Never nothing: the document would then read the file itself.
    return image;
}

QList<QByteArray> RWStyledTextEditor::picturesOfFiles(const QMimeData *source)
{
    QList<QByteArray> pictures;
    for (const QUrl &url : source->urls()) {
        // Web addresses are skipped here, so nothing is fetched over the network.
        if (!url.isLocalFile())
            continue;
        if (const auto picture = StyledText::pictureAt(url.toLocalFile()))
            pictures.append(picture->data);
    }
    return pictures;
}

bool RWStyledTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    if (source->hasImage() || QTextEdit::canInsertFromMimeData(source))
        return true;
    // Asked again at every move of a drag: the files' headers decide.
    const QList<QUrl> urls = source->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) {
        return url.isLocalFile() && !QImageReader::imageFormat(url.toLocalFile()).isEmpty();
    });
}

void RWStyledTextEditor::insertFromMimeData(const QMimeData *source)
{
    // Image data comes before file addresses, so a source offering both puts in one picture. If
    // encoding or inserting fails, the later ways are still tried.
    if (source->hasImage()) {
        QByteArray png;
        QBuffer buffer(&png);
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") && insertPicture(png))
            return;
    }
    // Dropped or pasted picture files go into the text; other files are not taken in.
    if (source->hasUrls()) {
        const QList<QByteArray> pictures = picturesOfFiles(source);
        for (const QByteArray &picture : pictures)
            insertPicture(picture);
        // One picture file is enough to end here: a picture dropped together with a text file
        // inserts the picture alone.
        if (!pictures.isEmpty())
            return;
    }
    QTextEdit::insertFromMimeData(source);
}
