/*
 * Lets the host's exporter write a throwaway link to the resource and cuts the address out of the
 * HTML it returns.
 */
#include "ZNTVantoryResourceHandler.h"

#include "ZNTVantory.h"

#include "Host/RMHTML.h"
#include "Host/RWLink.h"

std::optional<QString> ZNTVantoryResourceHandler::pathForResourceIdentifier(const QString &identifier,
                                                                            const ZNTVantory &plugin)
{
    const auto exporter = RMHTML::HTMLExporterWithParameterDictionary(nullptr);
    RWLink link(QStringLiteral("rw://resource.%1").arg(identifier), false);
    link.setName(QStringLiteral("link"));
    link.setAsset(true);
    QString html;
    exporter->processLink(link, plugin.page(), 0, html, QString(), QString());
    // Splitting a="x" b at the quotes gives a=, x and b, so piece 1 is the address; text without
    // quotes stays one piece.
    const QStringList pieces = html.split(u'"');
    if (pieces.size() < 2) {
        return std::nullopt;
    }
    return pieces.at(1);
}
