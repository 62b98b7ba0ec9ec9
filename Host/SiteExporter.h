#pragma once
// The host's site export: previews, exports or publishes a site document into a folder. It
// posts the export notifications, asks each page's plug-in for its page parts and extra
// folders, writes the page files under the pages' folders, copies the plug-in folders into
// the site and writes the site's resources where their links point.

#include "RWDocument.h"

#include <QString>
#include <QStringList>

class SiteExporter final {
public:
    struct Result {
        bool ok = false;
        QString error;         // the first failure, for the user
        QStringList problems;  // every failure, one line each
        QStringList pageFiles; // relative to the output folder
        QStringList pluginFolders;
        int resourceFiles = 0;
        qint64 bytes = 0;
    };

    explicit SiteExporter(RWDocumentPtr document);

    // "preview", "masterStyle", "export" or "publish".
    static bool isKnownMode(const QString &mode);
    // The site's base address ("https://example.com/"); the document's own when not set.
    void setBaseURL(const QString &base) { m_base = base; }

    Result exportSite(const QString &outputFolder, const QString &mode);

    // The export parameters the page's hooks get.
    DictionaryPtr parametersForPage(const RWPage &page, const QString &outputFolder,
                                    const QString &mode) const;

private:
    void exportPage(const RWPagePtr &page, const QString &outputFolder, const QString &mode, Result &result);
    void copyPluginFolders(const RWAbstractPlugin &plugin, const DictionaryPtr &params, const QString &target,
                           Result &result);
    void writeResources(const QString &outputFolder, Result &result);
    bool writeFile(const QString &path, const QByteArray &data, Result &result);
    void fail(Result &result, const QString &problem);

    RWDocumentPtr m_document;
    QString m_base;
};
