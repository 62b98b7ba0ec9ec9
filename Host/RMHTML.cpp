#include "RMHTML.h"

#include "RWDocument.h"
#include "RWLink.h"
#include "RWPage.h"

#include "Platform/Dictionary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextBlock>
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

// Writes one image of the text into the folder; answers the file name, or none when the
// image is not held in the text or on this machine (its address is then kept).
std::optional<QString> writeImage(const QString &source, const QString &folder)
{
    QByteArray data;
    QString suffix = QStringLiteral("png");
    if (source.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = source.indexOf(u',');
        if (comma < 0) {
            return std::nullopt;
        }
        const QString header = source.mid(5, comma - 5);
        const QByteArray payload = source.mid(comma + 1).toLatin1();
        data = header.endsWith(QLatin1String(";base64")) ? QByteArray::fromBase64(payload)
                                                         : QByteArray::fromPercentEncoding(payload);
        const QString mime = header.section(u';', 0, 0);
        if (mime.startsWith(QLatin1String("image/"))) {
            suffix = mime.mid(6)
                         .remove(QStringLiteral("+xml"))
                         .replace(QStringLiteral("jpeg"), QStringLiteral("jpg"));
        }
    } else {
        const QUrl url(source);
        const QString local = url.isLocalFile() ? url.toLocalFile() : source;
        if (!QFileInfo(local).isAbsolute() || !QFileInfo(local).isFile()) {
            return std::nullopt;
        }
        QFile file(local);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        // Only pictures go into the published folder: a document naming any other file of
        // this machine must not get it copied onto the web server.
        if (QImageReader::imageFormat(&file).isEmpty() || !file.seek(0)) {
            return std::nullopt;
        }
        data = file.readAll();
        suffix = QFileInfo(local).suffix().toLower();
    }
    suffix.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    const QString name =
        QStringLiteral("image-%1.%2")
            .arg(
                QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().left(16)),
                suffix.isEmpty() ? QStringLiteral("bin") : suffix);
    QFile out(folder + u'/' + name);
    if (!out.exists() && (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())) {
        return std::nullopt;
    }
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
                out += imageHtml(format.toImageFormat());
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
    return link.href();
}

quint64 RMHTML::normaliseImageAttachments(StyledText &text)
{
    QTextDocument document;
    text.toDocument(document);
    quint64 count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid() && it.fragment().charFormat().isImageFormat()) {
                ++count;
            }
        }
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
