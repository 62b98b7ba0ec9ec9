// Page HTML and export hooks of the plug-in.

#include "ZNTVantory.h"

#include "Platform/NotificationCenter.h"

std::optional<QString> ZNTVantory::loadTemplateWithName(const QString &name) const
{
    Q_UNUSED(name);
    return std::nullopt;
}

std::optional<QString> ZNTVantory::contentHTML(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> ZNTVantory::sidebarHTML(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> ZNTVantory::pageContentHeaders(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

std::optional<QString> ZNTVantory::pageContentPrefix(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

QStringList ZNTVantory::extraFilesNeededInExportFolder(const ExportParameters &params)
{
    Q_UNUSED(params);
    return {};
}

std::optional<QStringList> ZNTVantory::classExtraFilesNeededInExportFolder(const ExportParameters &params)
{
    Q_UNUSED(params);
    return std::nullopt;
}

void ZNTVantory::cancelExport() {}

quint64 ZNTVantory::normaliseImages()
{
    return 0;
}

QString ZNTVantory::overrideFileExtension() const
{
    return QStringLiteral("php");
}

QString ZNTVantory::shortName() const
{
    return QStringLiteral("vantorypro");
}

QString ZNTVantory::defaultFolderName() const
{
    return QStringLiteral("vantorypro");
}

void ZNTVantory::siteExportDidStart(const Notification &notification)
{
    Q_UNUSED(notification);
}

void ZNTVantory::siteExportDidEnd(const Notification &notification)
{
    Q_UNUSED(notification);
}

void ZNTVantory::pageExportDidStart(const Notification &notification)
{
    Q_UNUSED(notification);
}

void ZNTVantory::pageExportDidEnd(const Notification &notification)
{
    Q_UNUSED(notification);
}

bool ZNTVantory::glimraAvailable()
{
    return false;
}

std::optional<QString> ZNTVantory::htmlForAttributedString(const StyledText &text,
                                                           const ExportParameters &params)
{
    Q_UNUSED(text);
    Q_UNUSED(params);
    return std::nullopt;
}
