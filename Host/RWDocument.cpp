/*
 * Keeps an open document's pages in three places at once: a list for the order, a set of raw
 * pointers for membership and a hash by id for lookups. addPage and removePage change them
 * together. Plug-in and host changes both end in pageChanged, which marks page and document,
 * counts the change and posts a notification; clearChanges takes the marks back. Pages get a
 * pointer back to the document, so it must be held by a std::shared_ptr before the first page is
 * added.
 */
#include "RWDocument.h"

#include "RWNotifications.h"

#include "Platform/Array.h"
#include "Platform/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

namespace {

// The document's "pagesController": answers the pages under "_content".
class RWPagesController final : public Object {
public:
    explicit RWPagesController(const QList<RWPagePtr> &pages)
        : m_pages(pages)
    {}
    QString className() const override { return QStringLiteral("RWPagesController"); }
    Value value(const QString &key) const override
    {
        if (key != QLatin1String("_content") && key != QLatin1String("arrangedObjects"))
            return {};
        auto pages = Array::create();
        for (const RWPagePtr &page : m_pages)
            pages->append(page);
        return pages;
    }

private:
    // A copy taken when the controller was asked for: pages added to the document later do not
    // show in it.
    QList<RWPagePtr> m_pages;
};

} // namespace

RWDocument::RWDocument()
    : m_temporaryFolderName(QStringLiteral("document-") + QUuid::createUuid().toString(QUuid::Id128))
    , m_resources(std::make_shared<RWSiteFolder>())
{}

RWDocument::~RWDocument()
{
    // Only a real directory is removed. When a symbolic link stands under this name, neither the
    // link nor its target is touched.
    const QString folder = RWAbstractPlugin::tempFilesRoot() + u'/' + m_temporaryFolderName;
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
        QDir(folder).removeRecursively();
}

Value RWDocument::value(const QString &key) const
{
    if (key == QLatin1String("pagesController"))
        return std::make_shared<RWPagesController>(m_pages);
    if (key == QLatin1String("siteTitle"))
        return m_siteTitle;
    if (key == QLatin1String("siteURL"))
        return m_siteURL;
    if (key == QLatin1String("filePath"))
        return m_filePath;
    return {};
}

void RWDocument::addPage(const RWPagePtr &page)
{
    if (!page || m_pageSet.contains(page.get()))
        return;
    m_pages.append(page);
    m_pageSet.insert(page.get());
    // A second page with id "A" joins the list but not the hash, so pageFromUniqueID("A") goes on
    // answering the first.
    if (!m_pagesByID.contains(page->uniqueID()))
        m_pagesByID.insert(page->uniqueID(), page);
    page->setDocument(std::static_pointer_cast<RWDocument>(shared_from_this()));
    didChangeValueForKey(QStringLiteral("pages"));
}

void RWDocument::removePage(const RWPagePtr &page)
{
    if (!page || !m_pageSet.remove(page.get()))
        return;
    m_pages.removeOne(page);
    // The page has left the list by now, so the search cannot find it again. With P1 and P2 both
    // under "A", removing P1 makes the lookup answer P2, while removing P2 leaves P1 indexed.
    if (m_pagesByID.value(page->uniqueID()) == page) {
        m_pagesByID.remove(page->uniqueID());
        for (const RWPagePtr &other : std::as_const(m_pages)) {
            if (other->uniqueID() == page->uniqueID()) {
                m_pagesByID.insert(other->uniqueID(), other);
                break;
            }
        }
    }
    page->setDocument({});
    didChangeValueForKey(QStringLiteral("pages"));
}

RWPagePtr RWDocument::pageFromUniqueID(const QString &uniqueID) const
{
    return m_pagesByID.value(uniqueID);
}

RWPagePtr RWDocument::pageForPlugin(const RWAbstractPlugin &plugin) const
{
    for (const RWPagePtr &page : m_pages) {
        if (page->plugin().get() == &plugin)
            return page;
    }
    return {};
}

RWSiteResourcePtr RWDocument::resourceForIdentifier(const QString &identifier) const
{
    return m_resources->resourceForIdentifier(identifier);
}

void RWDocument::pluginChanged(const RWPagePtr &page)
{
    pageChanged(page);
}

void RWDocument::pageChanged(const RWPagePtr &page)
{
    // Without a page the document still counts as edited and the notification is still posted.
    if (page)
        page->setChanged(true);
    m_edited = true;
    ++m_changeCount;
    NotificationCenter::defaultCenter().postNotification(
        RWDocumentPageDidChangeNotification, this, Dictionary::create({{QStringLiteral("page"), page}}));
}

void RWDocument::pluginSettingsRequested(const RWPagePtr &page)
{
    ++m_settingsRequests;
    m_pageInfoVisible = true;
    NotificationCenter::defaultCenter().postNotification(
        RWPluginSettingsRequestNotification, this, Dictionary::create({{QStringLiteral("page"), page}}));
}

void RWDocument::hidePageInspector()
{
    m_pageInfoVisible = false;
    NotificationCenter::defaultCenter().postNotification(RWDocumentHidePageInspectorNotification, this);
}

void RWDocument::clearChanges()
{
    for (const RWPagePtr &page : m_pages)
        page->setChanged(false);
    // The change count is left as it is, so it runs on across saves.
    m_edited = false;
}

RWDocumentPtr RWDocumentForPlugin(const RWAbstractPlugin &plugin)
{
    return plugin.document();
}
