/*
 * Turns a document into one keyed archive and back. On writing, each plug-in's data becomes an
 * archive of its own, nested as bytes in its page's entry, so one that cannot be decoded here can
 * be carried along untouched. On reading, the format is checked first, then resources and pages
 * are built, and plug-ins are told of the load only once every page stands. The functions that
 * read return null or false at the first fault, with the reason in the error text, so no half-read
 * document reaches the caller.
 */
#include "RWDocumentFile.h"

#include "Platform/Array.h"
#include "Platform/ClassRegistry.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyedArchive.h"
#include "Platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace RWDocumentFile {
namespace {

// Writer and reader share these keys, and they stand in every saved file. Changing one makes the
// reader miss that entry in files already written, or refuse them.
const QString kFormat = QStringLiteral("RWDocumentFormat");
const QString kFormatVersion = QStringLiteral("RWDocumentFormatVersion");
const QString kSiteTitle = QStringLiteral("siteTitle");
const QString kSiteURL = QStringLiteral("siteURL");
const QString kPages = QStringLiteral("pages");
const QString kResources = QStringLiteral("resources");
const QString kKind = QStringLiteral("kind");
const QString kFolder = QStringLiteral("folder");
const QString kResource = QStringLiteral("resource");

// Documents bigger than this are not site documents this host wrote.
constexpr qint64 kMaximumFileSize = qint64(1) << 31;

// Walks the folder tree depth first, keeping the order of the children. The kind entry tells
// resources and folders apart, which decodeFolder relies on.
DictionaryPtr encodeFolder(const RWSiteFolder &folder)
{
    auto children = Array::create();
    for (const ObjectPtr &child : folder.children()) {
        if (auto resource = std::dynamic_pointer_cast<RWSiteResource>(child)) {
            children->append(Dictionary::create({{kKind, kResource},
                                                 {QStringLiteral("identifier"), resource->identifier()},
                                                 {QStringLiteral("name"), resource->name()},
                                                 {QStringLiteral("data"), resource->data()}}));
        } else if (auto sub = std::dynamic_pointer_cast<RWSiteFolder>(child)) {
            children->append(encodeFolder(*sub));
        }
    }
    return Dictionary::create(
        {{kKind, kFolder}, {QStringLiteral("name"), folder.name()}, {QStringLiteral("children"), children}});
}

// Fills a folder the caller has made, so the document's own root folder can be passed in. The
// error pointer must not be null here; fromData sees to that.
bool decodeFolder(const Dictionary &entry, RWSiteFolder &into, int depth, QString *error)
{
    const ArrayPtr children = entry.array(QStringLiteral("children"));
    // The root has depth 0, so folders nested 64 deep are read and the next level is refused,
    // which bounds the recursion on a damaged file. Children of the wrong type count as damage,
    // but a missing entry just means an empty folder.
    if (depth > 64 || (entry.contains(QStringLiteral("children")) && !children)) {
        *error = QStringLiteral("The site's resource list is damaged.");
        return false;
    }
    if (!children)
        return true;
    for (const Value &item : *children) {
        const DictionaryPtr child = item.toDictionary();
        const QString kind = child ? child->string(kKind) : QString();
        if (kind == kResource) {
            const QString identifier = child->string(QStringLiteral("identifier"));
            if (identifier.isEmpty()) {
                *error = QStringLiteral("A site resource has no identifier.");
                return false;
            }
            into.addChild(std::make_shared<RWSiteResource>(identifier, child->string(QStringLiteral("name")),
                                                           child->value(QStringLiteral("data")).toData()));
        } else if (kind == kFolder) {
            auto folder = std::make_shared<RWSiteFolder>(child->string(QStringLiteral("name")));
            // A fault at any depth ends the whole read, since each level passes the false on with
            // the error already set by the innermost one.
            if (!decodeFolder(*child, *folder, depth + 1, error))
                return false;
            into.addChild(folder);
        } else {
            *error = QStringLiteral("The site's resource list is damaged.");
            return false;
        }
    }
    return true;
}

// What the reader found wrong with data that did not decode.
QString decodingError(const KeyedUnarchiver &coder, qsizetype size)
{
    switch (coder.failure()) {
    case KeyedUnarchiver::Failure::Truncated:
        return QStringLiteral("The site document is incomplete: it breaks off after %1 bytes, "
                              "in the middle of its data.")
            .arg(size);
    case KeyedUnarchiver::Failure::Damaged:
        return QStringLiteral("The site document is damaged at byte %1 of %2: %3")
            .arg(coder.errorOffset())
            .arg(size)
            .arg(coder.errorString());
    case KeyedUnarchiver::Failure::NotAnArchive:
    case KeyedUnarchiver::Failure::None:
        break;
    }
    // Reached when the reader reports no closer reason; an empty file gets its own wording because
    // its size alone explains it.
    return size == 0 ? QStringLiteral("The file is empty, so it is not a site document.")
                     : QStringLiteral("The file is not a site document.");
}

// Each plug-in gets a fresh archiver, so its keys cannot collide with those of the document or of
// another plug-in.
QByteArray pluginArchive(const RWAbstractPlugin &plugin)
{
    KeyedArchiver coder;
    plugin.encodeWithCoder(coder);
    return coder.finishEncoding();
}

} // namespace

QByteArray archive(const RWDocument &document)
{
    auto pages = Array::create();
    for (const RWPagePtr &page : document.pages()) {
        auto entry = Dictionary::create({{QStringLiteral("uniqueID"), page->uniqueID()},
                                         {QStringLiteral("title"), page->title()},
                                         {QStringLiteral("folder"), page->folder()},
                                         {QStringLiteral("fileName"), page->fileName()}});
        // A live plug-in wins over stored data. The stored archive is written only for a page
        // without a plug-in, with its bytes as they were read.
        if (const RWAbstractPluginPtr plugin = page->plugin()) {
            entry->setValue(plugin->className(), QStringLiteral("pluginClass"));
            entry->setValue(pluginArchive(*plugin), QStringLiteral("pluginArchive"));
        } else if (!page->storedPluginClass().isEmpty()) {
            entry->setValue(page->storedPluginClass(), QStringLiteral("pluginClass"));
            entry->setValue(page->storedPluginArchive(), QStringLiteral("pluginArchive"));
        }
        pages->append(entry);
    }
    KeyedArchiver coder;
    coder.encodeString(FormatName, kFormat);
    coder.encodeInteger(FormatVersion, kFormatVersion);
    coder.encodeString(document.siteTitle(), kSiteTitle);
    coder.encodeString(document.siteURL(), kSiteURL);
    coder.encodeObject(pages, kPages);
    coder.encodeObject(encodeFolder(*document.resources()), kResources);
    return coder.finishEncoding();
}

RWDocumentPtr fromData(const QByteArray &data, QString *error)
{
    QString ignored;
    // Lets the code below write the error without asking each time whether the caller wants it.
    if (!error)
        error = &ignored;
    KeyedUnarchiver coder(data);
    if (!coder.isValid()) {
        *error = decodingError(coder, data.size());
        return nullptr;
    }
    // The format name is checked before the version, because a version number means nothing in
    // some other program's archive.
    if (coder.decodeString(kFormat) != FormatName) {
        *error = QStringLiteral("The file is not a site document.");
        return nullptr;
    }
    // Only higher numbers are refused: with FormatVersion 1, a file marked 2 stops here and one
    // marked 1 goes on.
    if (coder.decodeInteger(kFormatVersion) > FormatVersion) {
        *error = QStringLiteral("The site document was written by a newer version of the application.");
        return nullptr;
    }
    const Value pages = coder.decodeObject(kPages);
    const Value resources = coder.decodeObject(kResources);
    if (!pages.isArray() || !resources.isDictionary()) {
        *error = QStringLiteral("The site document is damaged: its pages or resources are missing.");
        return nullptr;
    }

    auto document = std::make_shared<RWDocument>();
    document->setSiteTitle(coder.decodeString(kSiteTitle));
    document->setSiteURL(coder.decodeString(kSiteURL));
    if (!decodeFolder(*resources.toDictionary(), *document->resources(), 0, error))
        return nullptr;

    for (const Value &item : *pages.toArray()) {
        const DictionaryPtr entry = item.toDictionary();
        const QString uniqueID = entry ? entry->string(QStringLiteral("uniqueID")) : QString();
        // Pages read so far are already in the document, so the lookup finds a repeated id.
        // addPage itself would accept the repeat, leaving the later page out of reach by id.
        if (uniqueID.isEmpty() || document->pageFromUniqueID(uniqueID)) {
            *error = QStringLiteral("The site document is damaged: a page has no or a repeated id.");
            return nullptr;
        }
        // Page ids name folders (the plug-ins' temporary folders): letters, digits, - and _.
        static const QRegularExpression plainId(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
        // An id such as "a/b" is refused, as the slash would lead into another folder when the id
        // is used as a folder name.
        if (!plainId.match(uniqueID).hasMatch()) {
            *error = QStringLiteral("The site document is damaged: a page id is not valid.");
            return nullptr;
        }
        auto page = std::make_shared<RWPage>(uniqueID, entry->string(QStringLiteral("title")));
        page->setFolder(entry->string(QStringLiteral("folder")));
        // Without the entry the page keeps its default name "index".
        if (entry->contains(QStringLiteral("fileName")))
            page->setFileName(entry->string(QStringLiteral("fileName")));
        // The page joins the document before its plug-in is attached, so a plug-in given its page
        // can already reach the document through it.
        document->addPage(page);

        const QString className = entry->string(QStringLiteral("pluginClass"));
        if (className.isEmpty())
            continue;
        const QByteArray bytes = entry->value(QStringLiteral("pluginArchive")).toData();
        const ClassRegistry::Decoder decoder = ClassRegistry::shared().decoder(className);
        // The name comes from the file, so a registered class is not enough: it must also derive
        // from RWAbstractPlugin before its decoder is run.
        if (!decoder ||
            !ClassRegistry::shared().isSubclassOf(className, QStringLiteral("RWAbstractPlugin"))) {
            page->setStoredPluginArchive(className, bytes);
            continue;
        }
        KeyedUnarchiver pluginCoder(bytes);
        ObjectPtr object = pluginCoder.isValid() ? decoder(pluginCoder) : nullptr;
        // Asked after the decoder has run, to tell two cases apart. An unreadable archive fails
        // the whole document, while a readable one that yields no plug-in only leaves this page
        // without one.
        if (!pluginCoder.isValid()) {
            *error = QStringLiteral("The site document is damaged: the page \"%1\" cannot be read (%2).")
                         .arg(page->title(), pluginCoder.errorString());
            return nullptr;
        }
        auto plugin = std::dynamic_pointer_cast<RWAbstractPlugin>(object);
        if (!plugin) {
            // Refused by the plug-in (it told the user why): keep the page's data as it was.
            page->setStoredPluginArchive(className, bytes);
            continue;
        }
        page->setPlugin(plugin);
    }
    // A second pass, so that a plug-in looking at other pages in documentWasLoaded finds all of
    // them, with their plug-ins attached.
    for (const RWPagePtr &page : document->pages()) {
        if (const RWAbstractPluginPtr plugin = page->plugin())
            plugin->documentWasLoaded();
    }
    return document;
}

RWDocumentPtr read(const QString &path, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file %1 cannot be opened: %2").arg(path, file.errorString());
        return nullptr;
    }
    // Checked before reading, so an oversized file is never loaded into memory. The limit is 2^31
    // bytes, and a file of exactly that size still passes.
    if (file.size() > kMaximumFileSize) {
        *error = QStringLiteral("The file %1 is too big to be a site document.").arg(path);
        return nullptr;
    }
    const QByteArray data = file.readAll();
    // readAll has no error result of its own and may return only part of the data, so the file's
    // error state is asked.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return nullptr;
    }
    RWDocumentPtr document = fromData(data, error);
    // Puts the file's name before the reason, as in "shop.vsite: The file is not a site document."
    if (!document) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), *error);
        return nullptr;
    }
    document->setFilePath(QFileInfo(path).absoluteFilePath());
    return document;
}

bool write(RWDocument &document, const QString &path, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    const QByteArray data = archive(document);
    // Has to be asked before saving, since afterwards a file at the path no longer tells whether
    // there was one before.
    const bool existed = QFileInfo::exists(path);
    QString reason;
    if (!SaveFile::write(path, data, &reason)) {
        *error = QStringLiteral("The file %1 cannot be written: %2.").arg(path, reason);
        if (existed)
            error->append(QStringLiteral(" The file as it was saved before is kept."));
        return false;
    }
    // Path and change marks are touched only after a successful write; after a failure the
    // document still counts as edited.
    document.setFilePath(QFileInfo(path).absoluteFilePath());
    document.clearChanges();
    return true;
}

} // namespace RWDocumentFile
