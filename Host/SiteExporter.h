#pragma once
// The host's site export: previews, exports or publishes a site document into a folder. It
// posts the export notifications, asks each page's plug-in for its page parts and extra
// folders, writes the page files under the pages' folders, copies the plug-in folders into
// the site and writes the site's resources where their links point. Each page and each
// resource is one step of the export; a progress handler hears of every step and can cancel.
// The site export's end is posted only for a site written whole (not cancelled, no failure).

#include "RWDocument.h"

#include <QString>
#include <QStringList>

#include <functional>

class SiteExporter final {
public:
    struct Result {
        bool ok = false;
        QString error;         // the first failure, for the user
        QStringList problems;  // every failure, one line each
        QStringList pageFiles; // relative to the output folder
        QStringList pluginFolders;
        int resourceFiles = 0;
        int files = 0;    // every file written: pages, plug-in files and folders, resources
        qint64 bytes = 0; // their sizes
        bool cancelled = false;
    };

    // Called before each step with the steps done, their number and the step's name (a
    // page's title, a resource's name). Answering false cancels: every page's plug-in hears
    // cancelExport, no further step runs and the result is not ok.
    using ProgressHandler = std::function<bool(int done, int total, const QString &step)>;

    explicit SiteExporter(RWDocumentPtr document);

    // "preview", "masterStyle", "export" or "publish".
    static bool isKnownMode(const QString &mode);
    // A page folder ("shop", "a/b"; empty for the root) and a file name that stay inside the
    // site; the export refuses pages with any other.
    static bool isUsableFolder(const QString &folder);
    static bool isUsableName(const QString &name);
    // The site's base address ("https://example.com/"); the document's own when not set.
    void setBaseURL(const QString &base) { m_base = base; }
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

    Result exportSite(const QString &outputFolder, const QString &mode);

    // The export parameters the page's hooks get.
    DictionaryPtr parametersForPage(const RWPage &page, const QString &outputFolder,
                                    const QString &mode) const;

private:
    void exportPage(const RWPagePtr &page, const QString &outputFolder, const QString &mode, Result &result);
    void copyPluginFolders(const RWAbstractPlugin &plugin, const DictionaryPtr &params, const QString &root,
                           const QString &target, Result &result);
    void writeResources(const QString &outputFolder, Result &result, int &done, int total);
    bool goOn(int done, int total, const QString &step, Result &result);
    bool writeFile(const QString &path, const QByteArray &data, Result &result);
    void fail(Result &result, const QString &problem);

    RWDocumentPtr m_document;
    QString m_base;
    ProgressHandler m_progress;
};
