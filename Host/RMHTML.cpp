#include "RMHTML.h"

#include "FolderCopy.h"
#include "RWDocument.h"
#include "RWLink.h"
#include "RWPage.h"

#include "Platform/Dictionary.h"
#include "Platform/SaveFile.h"

#include <QBrush>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

// Each element percent-encoded; "." and ".." as names, never as steps.
QString encodedPath(const QString &path)
{
    QStringList parts;
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..")) {
            parts.append(QString(part).replace(u'.', QStringLiteral("%2E")));
        } else {
            parts.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
        }
    }
    return parts.join(u'/');
}

QString attribute(const QString &text)
{
    return text.toHtmlEscaped();
}

// The scheme of an address as a browser reads it, in lower case: spaces and control characters
// in front and tabs and line breaks anywhere do not count ("java\tscript:" is "javascript").
// Empty for an address without one (relative to the page).
QString schemeOf(const QString &address)
{
    QString cleaned = address;
    cleaned.remove(QRegularExpression(QStringLiteral("[\\t\\n\\r]")));
    qsizetype start = 0;
    while (start < cleaned.size() && cleaned.at(start).unicode() <= 0x20)
        ++start;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(cleaned.mid(start));
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Whether a published page may link to the address: web and mail addresses and addresses
// relative to the page; never one that runs script or carries its own document
// ("javascript:", "data:", "vbscript:", ...).
bool isLinkableAddress(const QString &address)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("tel"),
                                        QStringLiteral("ftp")};
    const QString scheme = schemeOf(address);
    return scheme.isEmpty() || schemes.contains(scheme);
}

// The picture as a browser shows it: PNG, JPEG and GIF as they are, any other format (SVG,
// whose scripts would run on the shop's site when its file is opened, BMP, icons, ...) drawn
// into a PNG. None when it cannot be drawn.
std::optional<StyledText::Picture> publishablePicture(const StyledText::Picture &picture)
{
    if (picture.format == "png" || picture.format == "jpeg" || picture.format == "gif") {
        return picture;
    }
    const QImage image = QImage::fromData(picture.data, picture.format.constData());
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return StyledText::Picture{png, QByteArrayLiteral("png")};
}

// Writes one picture of the text into the folder; answers the file name, or none when the
// image is no picture held in the text or on this machine. Only pictures go into the
// published folder: a text naming any other file of this machine must not get it copied onto
// the web server.
std::optional<QString> writeImage(const QString &source, const QString &folder)
{
    const std::optional<StyledText::Picture> found = StyledText::pictureAt(source);
    const std::optional<StyledText::Picture> picture = found ? publishablePicture(*found) : std::nullopt;
    if (!picture) {
        return std::nullopt;
    }
    const QString name =
        QStringLiteral("image-%1.%2")
            .arg(QString::fromLatin1(
                     QCryptographicHash::hash(picture->data, QCryptographicHash::Md5).toHex().left(16)),
                 StyledText::suffixForFormat(picture->format));
    // Named by its content, so a picture written before is this one; a link in its place is
    // replaced, never written through, and a failed write leaves no partial picture.
    const QString path = folder + u'/' + name;
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.isSymLink())
        return name;
    QString error;
    if (!FolderCopy::removeLink(path, &error) || !SaveFile::write(path, picture->data, &error))
        return std::nullopt;
    return name;
}

class Writer {
public:
    Writer(const QString &imagesFolder, const QString &imagePrefix, const std::shared_ptr<RWPage> &page)
        : m_imagesFolder(imagesFolder)
        , m_imagePrefix(imagePrefix)
        , m_page(page)
    {}

    QString html(const QTextDocument &document)
    {
        QTextList *openList = nullptr;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QTextList *list = block.textList();
            if (list != openList) {
                closeList(openList);
                if (list) {
                    m_out += isOrdered(list) ? QStringLiteral("<ol>") : QStringLiteral("<ul>");
                }
                openList = list;
            }
            const QString inner = inlineHtml(block);
            if (list) {
                m_out += QStringLiteral("<li>%1</li>").arg(inner);
                continue;
            }
            if (inner.isEmpty()) {
                continue;
            }
            const int level = block.blockFormat().headingLevel();
            const QString tag =
                level >= 1 && level <= 6 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
            m_out += QStringLiteral("<%1>%2</%1>\n").arg(tag, inner);
        }
        closeList(openList);
        return m_out;
    }

private:
    // Disc, circle and square are bullets; decimal and the letter and roman styles number.
    static bool isOrdered(const QTextList *list)
    {
        return list->format().style() <= QTextListFormat::ListDecimal;
    }

    void closeList(QTextList *list)
    {
        if (!list) {
            return;
        }
        m_out += isOrdered(list) ? QStringLiteral("</ol>\n") : QStringLiteral("</ul>\n");
    }

    QString inlineHtml(const QTextBlock &block)
    {
        QString out;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // The same picture twice in a row is one fragment.
                const QString image = imageHtml(format.toImageFormat());
                out += image.repeated(fragment.length());
                continue;
            }
            QString text = fragment.text().toHtmlEscaped();
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            text.replace(QChar::ObjectReplacementCharacter, QString());
            // Headings are bold by themselves.
            if (format.fontWeight() >= QFont::Bold && block.blockFormat().headingLevel() == 0) {
                text = QStringLiteral("<strong>%1</strong>").arg(text);
            }
            if (format.fontItalic()) {
                text = QStringLiteral("<em>%1</em>").arg(text);
            }
            if (format.fontUnderline() && !format.isAnchor()) {
                text = QStringLiteral("<u>%1</u>").arg(text);
            }
            if (format.fontStrikeOut()) {
                text = QStringLiteral("<s>%1</s>").arg(text);
            }
            // Links keep the site's link colour, not the one the editor shows them in.
            if (const QBrush brush = format.foreground(); !format.isAnchor() &&
                                                          format.hasProperty(QTextFormat::ForegroundBrush) &&
                                                          brush.style() != Qt::NoBrush) {
                text = QStringLiteral("<span style=\"color: %1\">%2</span>").arg(brush.color().name(), text);
            }
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                // Links to the site's pages and resources become addresses from this page.
                const std::optional<QString> address =
                    RMHTML::addressOfLink(RWLink(format.anchorHref(), false), m_page);
                text = address ? QStringLiteral("<a href=\"%1\">%2</a>").arg(attribute(*address), text)
                               : QStringLiteral("<a>%1</a>").arg(text);
            }
            out += text;
        }
        return out;
    }

    QString imageHtml(const QTextImageFormat &format)
    {
        QString source = format.name();
        if (const auto file = writeImage(source, m_imagesFolder)) {
            source = m_imagePrefix + *file;
        } else if (const QString scheme = schemeOf(source);
                   scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            // Neither a picture written here nor one on the web (a file of this machine that
            // is no picture, a script address): the published page could not show it.
            return {};
        }
        QString size;
        if (format.width() > 0) {
            size += QStringLiteral(" width=\"%1\"").arg(qRound(format.width()));
        }
        if (format.height() > 0) {
            size += QStringLiteral(" height=\"%1\"").arg(qRound(format.height()));
        }
        return QStringLiteral("<img src=\"%1\" alt=\"\"%2>").arg(attribute(source), size);
    }

    QString m_imagesFolder;
    QString m_imagePrefix;
    std::shared_ptr<RWPage> m_page;
    QString m_out;
};

} // namespace

std::shared_ptr<RMHTML> RMHTML::HTMLExporterWithParameterDictionary(const DictionaryPtr &params)
{
    return std::make_shared<RMHTML>(params);
}

RMHTML::RMHTML(const DictionaryPtr &params)
    : m_params(params)
{}

std::optional<QString> RMHTML::exportAttributedString(const StyledText &text, const QString &path,
                                                      const QString &imagesFolder, const QString &imagePrefix,
                                                      const QString &htmlTemplate, const QString &contentTag,
                                                      const std::shared_ptr<RWPage> &page) const
{
    Q_UNUSED(path);
    if (!QDir().mkpath(imagesFolder)) {
        return std::nullopt;
    }
    QString prefix = imagePrefix;
    if (prefix.isEmpty() && m_params) {
        const QString files = m_params->string(QStringLiteral("filesfoldername"));
        prefix = files.isEmpty() ? QString() : files + u'/';
    }
    QTextDocument document;
    text.toDocument(document);
    const QString content = Writer(imagesFolder, prefix, page).html(document);
    QString result = htmlTemplate;
    result.replace(u'%' + contentTag + u'%', content);
    return result;
}

void RMHTML::processLink(const RWLink &link, const std::shared_ptr<RWPage> &page, int depthCorrection,
                         QString &html, const QString &filesFolderName, const QString &linkStyle) const
{
    Q_UNUSED(filesFolderName);
    const std::optional<QString> address = addressOfLink(link, page, depthCorrection);
    html += QStringLiteral("<a");
    if (address) {
        html += QStringLiteral(" href=\"%1\"").arg(attribute(*address));
    }
    if (!linkStyle.isEmpty()) {
        html += QStringLiteral(" class=\"%1\"").arg(attribute(linkStyle));
    }
    if (!link.target().isEmpty()) {
        html += QStringLiteral(" target=\"%1\"").arg(attribute(link.target()));
    }
    html += u'>' + link.name().toHtmlEscaped() + QStringLiteral("</a>");
}

std::optional<QString> RMHTML::addressOfLink(const RWLink &link, const std::shared_ptr<RWPage> &page,
                                             int depthCorrection)
{
    const std::shared_ptr<RWDocument> document = page ? page->document() : nullptr;
    const QString toRoot = pathToRoot(page.get(), depthCorrection);
    if (const QString resource = link.resourceIdentifier(); !resource.isEmpty()) {
        const auto published = document ? publishedPathOfResource(*document, resource) : std::nullopt;
        return published ? std::optional<QString>(toRoot + *published) : std::nullopt;
    }
    if (const QString pageId = link.pageIdentifier(); !pageId.isEmpty()) {
        const RWPagePtr target = document ? document->pageFromUniqueID(pageId) : nullptr;
        return target ? std::optional<QString>(toRoot + publishedPathOfPage(*target)) : std::nullopt;
    }
    return isLinkableAddress(link.href()) ? std::optional<QString>(link.href()) : std::nullopt;
}

quint64 RMHTML::normaliseImageAttachments(StyledText &text)
{
    QTextDocument document;
    text.toDocument(document);
    quint64 count = 0;
    QList<std::pair<int, QTextImageFormat>> embeds;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat()) {
                continue;
            }
            count += quint64(fragment.length());
            // A picture of a file of this machine goes into the text itself, so the text no
            // longer depends on the file staying where it is.
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const std::optional<StyledText::Picture> picture =
                format.name().startsWith(QLatin1String("data:")) ? std::nullopt
                                                                 : StyledText::pictureAt(format.name());
            if (const auto address =
                    picture ? StyledText::dataAddressForPicture(picture->data) : std::nullopt) {
                format.setName(*address);
                for (int i = 0; i < fragment.length(); ++i) {
                    embeds.append({fragment.position() + i, format});
                }
            }
        }
    }
    for (const auto &[position, format] : embeds) {
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    if (!embeds.isEmpty()) {
        text = StyledText::fromDocument(document);
    }
    return count;
}

std::optional<QString> RMHTML::publishedPathOfResource(const RWDocument &document, const QString &identifier)
{
    const RWSiteFolderPtr root = document.resources();
    const RWSiteResourcePtr resource = root ? root->resourceForIdentifier(identifier) : nullptr;
    if (!resource) {
        return std::nullopt;
    }
    const QString folder = root->folderPathOfResource(identifier).value_or(QString());
    const QString path = folder.isEmpty() ? resource->name() : folder + u'/' + resource->name();
    return QStringLiteral("resources/") + encodedPath(path);
}

QString RMHTML::publishedPathOfPage(const RWPage &page)
{
    QString extension = QStringLiteral("html");
    if (const RWAbstractPluginPtr plugin = page.plugin();
        plugin && !plugin->overrideFileExtension().isEmpty()) {
        extension = plugin->overrideFileExtension();
    }
    const QString file = encodedPath(page.fileName()) + u'.' + extension;
    const QString folder = encodedPath(page.folder());
    return folder.isEmpty() ? file : folder + u'/' + file;
}

QString RMHTML::pathToRoot(const RWPage *page, int depthCorrection)
{
    const int depth = page ? int(page->folder().split(u'/', Qt::SkipEmptyParts).size()) : 0;
    return QStringLiteral("../").repeated(qMax(0, depth + depthCorrection));
}
