#pragma once
// A site document: the site's pages (plug-in pages hold their plug-in object) and its
// resources. Pages are reached by key too: "pagesController", its "_content" (the pages).

#include "RWPage.h"
#include "RWSiteResource.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class RWDocument final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWDocument");

    RWDocument();
    // Removes the document's temporary folders.
    ~RWDocument() override;

    QString className() const override { return ClassName; }
    Value value(const QString &key) const override;

    // The site's title and published address ("https://example.com/").
    QString siteTitle() const { return m_siteTitle; }
    void setSiteTitle(const QString &title) { m_siteTitle = title; }
    QString siteURL() const { return m_siteURL; }
    void setSiteURL(const QString &url) { m_siteURL = url; }
    // The file the document was opened from or saved to; empty for a new document.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }
    // Names this open document's temporary folders, apart from every other document's, even
    // a copy whose pages have the same ids.
    QString temporaryFolderName() const { return m_temporaryFolderName; }

    QList<RWPagePtr> pages() const { return m_pages; }
    void addPage(const RWPagePtr &page);
    void removePage(const RWPagePtr &page);
    RWPagePtr pageFromUniqueID(const QString &uniqueID) const;
    RWPagePtr pageForPlugin(const RWAbstractPlugin &plugin) const;

    RWSiteFolderPtr resources() const { return m_resources; }
    RWSiteResourcePtr resourceForIdentifier(const QString &identifier) const;

    // Host side of the plug-in's page-changed signal and settings request.
    void pluginChanged(const RWPagePtr &page);
    // The host changed the document: a page's title or place (the page), or its list of pages
    // or the site's title and address (none).
    void pageChanged(const RWPagePtr &page);
    void pluginSettingsRequested(const RWPagePtr &page);
    bool isDocumentEdited() const { return m_edited; }
    int changeCount() const { return m_changeCount; }
    int settingsRequestCount() const { return m_settingsRequests; }
    // After a save: no page is changed any more.
    void clearChanges();

    // The page inspector (the host's side panel). A host without one answers neither
    // pageInfoIsVisible nor hidePageInspector: callers ask respondsToPageInspector first.
    // The document's window keeps the visibility up to date and hides the inspector when
    // asked (RWDocumentHidePageInspectorNotification).
    bool respondsToPageInspector() const { return m_hasPageInspector; }
    void setRespondsToPageInspector(bool responds) { m_hasPageInspector = responds; }
    bool pageInfoIsVisible() const { return m_pageInfoVisible; }
    void setPageInfoVisible(bool visible) { m_pageInfoVisible = visible; }
    void hidePageInspector();

private:
    QString m_siteTitle;
    QString m_siteURL;
    QString m_filePath;
    QString m_temporaryFolderName;
    QList<RWPagePtr> m_pages;
    // Pages by id (the first page added with an id) and the pages held, for lookups that do
    // not walk every page: a document read from a file can hold thousands.
    QHash<QString, RWPagePtr> m_pagesByID;
    QSet<const RWPage *> m_pageSet;
    RWSiteFolderPtr m_resources;
    bool m_edited = false;
    int m_changeCount = 0;
    int m_settingsRequests = 0;
    bool m_pageInfoVisible = false;
    bool m_hasPageInspector = true;
};

using RWDocumentPtr = std::shared_ptr<RWDocument>;

// The document that holds the plug-in's page; none for a plug-in outside any document.
RWDocumentPtr RWDocumentForPlugin(const RWAbstractPlugin &plugin);
