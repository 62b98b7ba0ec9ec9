/*
 * Lets the author choose the selected product's page address in the host's link panel.
 * showLinkPanel opens the panel with the current address and passes this object as a weak
 * delegate; panelCompletedWithLink wraps the chosen link in an anchor, has the host export it and
 * reads the address back out of the HTML. The product is looked up at both ends through a weak
 * context, so either call does nothing when the context or the selection is gone.
 */
#include "ZNTVantoryLinkPicker.h"

#include "ZNTVantoryPickerContext.h"

#include "Source/ZNTVantory.h"

#include "Host/RMHTML.h"
#include "Host/RWDocument.h"

#include "Platform/Log.h"
#include "Platform/StyledText.h"

#include <QRegularExpression>

namespace {

// The exporter writes attribute values escaped; the address is the value they stand for.
QString unescapedAttribute(const QString &value)
{
    static const QRegularExpression entity(
        QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos);"));
    QString out;
    qsizetype last = 0;
    // One pass over the text decodes each entity once, so "&amp;lt;" becomes "&lt;" and is not
    // decoded again.
    for (auto it = entity.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += value.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        // Starts as the entity itself, so a numeric one that is 0, overflows or lies above
        // 0x10FFFF stays in the text unchanged.
        QString replacement = match.captured(0);
        if (name == QLatin1String("amp"))
            replacement = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            replacement = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            replacement = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            replacement = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            replacement = QStringLiteral("'");
        else {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X');
            // "#x26" is read from position 2 as hexadecimal and "#38" from position 1 as decimal;
            // both give 38, the ampersand.
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF) {
                const char32_t character = code;
                replacement = QString::fromUcs4(&character, 1);
            }
        }
        out += replacement;
        last = match.capturedEnd();
    }
    out += value.mid(last);
    return out;
}

} // namespace

std::shared_ptr<ZNTVantoryLinkPicker>
ZNTVantoryLinkPicker::create(const std::shared_ptr<ZNTVantory> &plugin,
                             const std::weak_ptr<ZNTVantoryPickerContext> &context)
{
    // Instances must be owned by a shared_ptr, since showLinkPanel calls weak_from_this. The
    // private tag type keeps outside code from constructing one any other way.
    return std::make_shared<ZNTVantoryLinkPicker>(Private(), plugin, context);
}

ZNTVantoryLinkPicker::ZNTVantoryLinkPicker(Private, const std::shared_ptr<ZNTVantory> &plugin,
                                           const std::weak_ptr<ZNTVantoryPickerContext> &context)
    : m_plugin(plugin)
    , m_context(context)
{}

void ZNTVantoryLinkPicker::showLinkPanel()
{
    const std::shared_ptr<ZNTVantoryPickerContext> context = m_context.lock();
    const ZNTVantoryProductPtr product = context ? context->selectedProduct() : nullptr;
    if (!product || !m_plugin)
        return;
    RWLinkPanel *panel = RWLinkPanel::panelWithDelegate(weak_from_this(), m_plugin);
    m_panel = panel;
    panel->presentPanelWithLink(RWLink(product->pageURL(), false), Sheet::mainWindow());
}

void ZNTVantoryLinkPicker::panelCompletedWithLink(const RWLink &link)
{
    const std::shared_ptr<ZNTVantoryPickerContext> context = m_context.lock();
    const ZNTVantoryProductPtr product = context ? context->selectedProduct() : nullptr;
    if (!product || !m_plugin)
        return;

    // Escaping keeps a double quote in the address from ending the href early, where
    // addressFromExportedHTML would cut it short.
    const QString href = link.href().toHtmlEscaped();
    const StyledText text = StyledText::fromHtml(QStringLiteral("<a href=\"%1\">%1</a>").arg(href));
    const RWDocumentPtr document = RWDocumentForPlugin(*m_plugin);
    const RWPagePtr page = document ? document->pageFromUniqueID(m_plugin->uniqueID()) : nullptr;
    const QString folder = m_plugin->tempFilesDirectory(QStringLiteral("vantorypro"));
    const auto exporter = RMHTML::HTMLExporterWithParameterDictionary(nullptr);
    const std::optional<QString> html = exporter->exportAttributedString(
        text, folder, folder, QString(), QStringLiteral("%content%"), QStringLiteral("content"), page);
    // A failed export says nothing about the address: the old one stays.
    if (!html) {
        Log::write(QStringLiteral("Vantory: the product page address could not be exported"));
        return;
    }
    const QString address = addressFromExportedHTML(*html);
    // QString's == treats null and empty as equal, so the isNull comparison is what lets a change
    // between the two through.
    if (address == product->pageURL() && address.isNull() == product->pageURL().isNull())
        return;
    product->setPageURL(address);
    // Set directly, not through a list controller: tell the host the page changed.
    m_plugin->broadcastPluginChanged();
}

QString ZNTVantoryLinkPicker::addressFromExportedHTML(const QString &html)
{
    // For an anchor with href="page.html", the piece at index 1 is page.html. This holds as long
    // as href is the first quoted attribute.
    const QStringList pieces = html.split(u'"');
    if (pieces.size() < 2)
        return QStringLiteral("");
    return unescapedAttribute(pieces.at(1));
}
