/*
 * Fills a temporary folder with the data of one shop page's export and keeps the process-wide list
 * of folders to copy into the site. write() empties the list, produces the config file, the JSON
 * files and the style sheet, clears stale files, refreshes the helper folders and publishes the
 * list last. One DataFolder object passes through the writers and collects the names that survive
 * the clearing. A file that fails is logged and does not stop the rest, so its earlier version can
 * remain in the export.
 */
#include "ZNTVantoryExportFolder.h"

#include "JSONWriter.h"
#include "NSDictionaryAdditions.h"
#include "NSStringAdditions.h"
#include "ZNTVantory.h"
#include "ZNTVantoryProduct.h"

#include "Host/FolderCopy.h"

#include "Platform/Alert.h"
#include "Platform/Array.h"
#include "Platform/Bundle.h"
#include "Platform/Dictionary.h"
#include "Platform/Log.h"
#include "Platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// No value means that no list has been started since the process began or since the last reset. An
// empty list means that an export is still running or stopped early. The static is shared by all
// pages.
std::optional<QStringList> &sharedFolderList()
{
    static std::optional<QStringList> list;
    return list;
}

// Empty until setWriteFailureForTesting fills it; writeFileAtomically asks it before each write.
std::function<bool(const QString &)> &writeFailure()
{
    static std::function<bool(const QString &)> hook;
    return hook;
}

// Answers null for a missing settings tree as well as for a missing branch, so callers test one
// pointer.
DictionaryPtr branch(const ZNTVantory &plugin, const QString &key)
{
    const DictionaryPtr panels = plugin.panels();
    return panels ? panels->dictionary(key) : nullptr;
}

// The data folder of one export: it keeps the files this export writes, and a failed write
// keeps that file's previous version; everything else goes at the end, so a removed settings
// group or an emptied style sheet is not published again.
class DataFolder final {
public:
    explicit DataFolder(QString path)
        : m_path(std::move(path))
    {}

    // The file is kept whether or not the write succeeds (a failure keeps the old one).
    void expect(const QString &name) { m_names.insert(name); }

    // logFormat needs a %1, which takes the error text. A failure is only logged and does not
    // reach the caller.
    void write(const QString &name, const QByteArray &data, const QString &logFormat)
    {
        expect(name);
        QString error;
        if (!ZNTVantoryExportFolder::writeFileAtomically(m_path + u'/' + name, data, &error)) {
            Log::write(logFormat.arg(error));
        }
    }

    void removeTheRest() const
    {
        // This has to run after all the writers: an entry whose name is not registered by then is
        // deleted, hidden files and subfolders included.
        const QDir folder(m_path);
        for (const QFileInfo &entry :
             folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (m_names.contains(entry.fileName())) {
                continue;
            }
            // isDir() is also true for a link to a folder. Without the link test the folder behind
            // the link would be emptied instead of the link being deleted.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.filePath()).removeRecursively()
                                     : QFile::remove(entry.filePath());
            if (!removed) {
                Log::write(QStringLiteral("Vantory - Error removing an earlier file from temp dir: %1")
                               .arg(entry.filePath()));
            }
        }
    }

private:
    QString m_path;
    QSet<QString> m_names;
};

void writeConfig(ZNTVantory &plugin, DataFolder &dataFolder)
{
    const QString fileName = QStringLiteral("config.php");
    // Registered ahead of the template check, so that a missing template leaves the earlier
    // config.php in place instead of having removeTheRest() delete it.
    dataFolder.expect(fileName);
    const std::optional<QString> configTemplate = plugin.loadTemplateWithName(QStringLiteral("config"));
    if (!configTemplate) {
        return;
    }
    const DictionaryPtr php = branch(plugin, QStringLiteral("PHP"));
    const DictionaryPtr config = php ? php->dictionary(QStringLiteral("config")) : nullptr;
    const DictionaryPtr rw = branch(plugin, QStringLiteral("RW"));

    // Stays unset when the page has no blacklist or its JSON fails. filledConfig then puts nothing
    // in place of the placeholder, unless the config group has an entry of that name.
    std::optional<QString> blacklist;
    if (rw && rw->contains(QStringLiteral("blacklist"))) {
        QString error;
        const auto json = JSONWriter::write(JSONcopy(*rw)->value(QStringLiteral("blacklist")), &error);
        if (json) {
            blacklist = phpSafe(QString::fromUtf8(*json));
        } else {
            Log::write(QStringLiteral("Vantory: Error creating JSON for blacklist: %1").arg(error));
        }
    }

    const DictionaryPtr json = branch(plugin, QStringLiteral("JSON"));
    const DictionaryPtr cart = json ? json->dictionary(QStringLiteral("cart")) : nullptr;
    QString error;
    // Stays empty when the map cannot be written; config.php is still produced, only without
    // coupons.
    QString coupons;
    if (const auto map = ZNTVantoryExportFolder::couponCodeMap(cart.get(), &error)) {
        coupons = phpSafe(QString::fromUtf8(*map));
    } else {
        Log::write(QStringLiteral("Vantory: Error creating JSON for coupon dictionary: %1").arg(error));
    }

    const QString text =
        ZNTVantoryExportFolder::filledConfig(*configTemplate, config.get(), blacklist, coupons);
    dataFolder.write(fileName, text.toUtf8(),
                     QStringLiteral("Vantory - Error writing config.php file to temp dir: %1"));
}

void writeProducts(ZNTVantory &plugin, const DictionaryPtr &params, DataFolder &dataFolder)
{
    const QString fileName = QStringLiteral("products.json");
    dataFolder.expect(fileName);
    bool resourceError = false;
    ArrayPtr exported = Array::create();
    if (const ArrayPtr products = plugin.products()) {
        for (const Value &item : *products) {
            const ObjectPtr product = item.toObject();
            // Products with an exportState of 0 are left out of the file but stay in the
            // catalogue.
            if (product && product->value(QStringLiteral("exportState")).toInt() != 0) {
                exported->append(item);
            }
        }
    }
    const std::optional<QByteArray> data =
        ZNTVantoryProduct::JSONForProducts(exported, plugin, params, resourceError);
    // The alert only informs: once it is closed, the products are still written if there is JSON
    // for them.
    if (resourceError) {
        Alert::localized(QStringLiteral("ResourcesErrorTitle"), QStringLiteral("ResourcesErrorMessage"))
            .runModal();
    }
    if (data) {
        dataFolder.write(fileName, *data,
                         QStringLiteral("Vantory - Error writing JSON file to temp dir: %1"));
    }
}

void writeGroups(ZNTVantory &plugin, const DictionaryPtr &params, DataFolder &dataFolder)
{
    const DictionaryPtr json = branch(plugin, QStringLiteral("JSON"));
    // Without the branch no group name is registered, so removeTheRest() deletes the group files
    // of an earlier export.
    if (!json) {
        return;
    }
    for (const QString &key : json->keys()) {
        // "products.json" is the catalogue's; a group of that name would replace it.
        if (!ZNTVantoryExportFolder::isPlainFileName(key) || key == QLatin1String("products")) {
            Log::write(
                QStringLiteral("Vantory - Skipping settings group with unusable file name: '%1'").arg(key));
            continue;
        }
        const QString fileName = key + QStringLiteral(".json");
        dataFolder.expect(fileName);
        const DictionaryPtr group = json->dictionary(key);
        // Preset for a group that is no dictionary, because JSONWriter, the other source of this
        // text, is not called in that case.
        QString error = QStringLiteral("settings group '%1' is no dictionary").arg(key);
        const std::optional<QByteArray> data =
            group ? JSONWriter::write(JSONcopy(*group, params), &error) : std::nullopt;
        if (!data) {
            // A group JSON cannot carry is a programming error; the document's other files
            // are still written and the group's previous file stays.
            Log::write(QStringLiteral("Vantory - Error generating JSON: %1").arg(error));
            Log::write(QStringLiteral("Vantory: invalid JSON data generated"));
            continue;
        }
        dataFolder.write(fileName, *data,
                         QStringLiteral("Vantory - Error writing JSON file to temp dir: %1"));
    }
}

void writeStyle(ZNTVantory &plugin, DataFolder &dataFolder)
{
    const DictionaryPtr rw = branch(plugin, QStringLiteral("RW"));
    const QString css = rw ? rw->string(QStringLiteral("customizerCSS")) : QString();
    // An empty sheet is not even registered, which is what lets removeTheRest() delete the
    // style.css of an earlier export.
    if (!css.isEmpty()) {
        dataFolder.write(QStringLiteral("style.css"), css.toUtf8(),
                         QStringLiteral("Vantory - Error writing 'style.css' file to temp dir: %1"));
    }
}

void refreshHelpers(ZNTVantory &plugin, const QString &helperFolder)
{
    QDir().mkpath(helperFolder);
    QStringList removed;
    const QStringList names = ZNTVantoryExportFolder::helperNames(plugin, &removed);
    // Removal comes before copying. A folder shared by an enabled and a disabled payment method is
    // in both lists: it is deleted here and copied afresh below, so the enabled method still gets
    // it.
    for (const QString &name : removed) {
        QDir copy(helperFolder + u'/' + name);
        if (copy.exists() && !copy.removeRecursively()) {
            Log::write(QStringLiteral("Vantory - Error cleaning up helper folder: could not remove %1")
                           .arg(copy.path()));
        }
    }
    const QString sources = ZNTVantoryExportFolder::frontendFolder() + QStringLiteral("/helpers/");
    for (const QString &name : names) {
        const QString target = helperFolder + u'/' + name;
        // An existing copy is kept without comparing it with the source, so a later export copies
        // only the folders that are absent.
        if (QFileInfo::exists(target)) {
            continue;
        }
        QString error;
        if (!FolderCopy::copyWhole(sources + name, target, &error)) {
            Log::write(QStringLiteral("Vantory - Error copying helper folder: %1").arg(error));
        }
    }
}

// A version without a delivery record counts as not digital.
bool versionIsDigital(const Value &version)
{
    const DictionaryPtr record = version.toDictionary();
    const DictionaryPtr delivery = record ? record->dictionary(QStringLiteral("delivery")) : nullptr;
    return delivery && delivery->value(QStringLiteral("digital")).toBool();
}

} // namespace

bool ZNTVantoryExportFolder::isInsideTempFilesRoot(const QString &path)
{
    // Compares cleaned path text and does not follow links. The added slash matters: with the root
    // "/tmp/a", "/tmp/a/x" passes, while "/tmp/ab", "/tmp/a/../b" and the root itself do not.
    const QString root = QDir::cleanPath(RWAbstractPlugin::tempFilesRoot());
    return QDir::cleanPath(path).startsWith(root + u'/');
}

void ZNTVantoryExportFolder::write(ZNTVantory &plugin, const DictionaryPtr &params)
{
    // The list is this page's only once it is complete: the resource alert's event loop can
    // run another export, which leaves its own list or none.
    sharedFolderList() = QStringList();
    QStringList folders;
    const QString tempFolder = plugin.tempFilesDirectory(FolderWord);
    // The folder is named after the page's id, which a damaged document could bend. The
    // list stays empty: the folders of an earlier export are another page's.
    if (!isInsideTempFilesRoot(tempFolder)) {
        Log::write(QStringLiteral("Vantory - Error creating JSON data dir in temp dir: %1 is outside %2")
                       .arg(tempFolder, RWAbstractPlugin::tempFilesRoot()));
        return;
    }

    const QString dataFolder = tempFolder + QStringLiteral("/data");
    // A failure here does not end the export: the writers still run and log their own errors, and
    // the folder list is still published.
    if (!QDir().mkpath(dataFolder)) {
        Log::write(QStringLiteral("Vantory - Error creating JSON data dir in temp dir: could not create %1")
                       .arg(dataFolder));
    }

    DataFolder data(dataFolder);
    writeConfig(plugin, data);
    writeProducts(plugin, params, data);
    writeGroups(plugin, params, data);
    writeStyle(plugin, data);
    data.removeTheRest();

    const QString frontend = frontendFolder();
    // Only the data and helper folders are built per page; the other three are listed straight
    // from the bundle.
    folders.append({dataFolder, frontend + QStringLiteral("/resources"), frontend + QStringLiteral("/system"),
                    frontend + QStringLiteral("/templates")});

    const QString helperFolder = tempFolder + QStringLiteral("/helpers");
    refreshHelpers(plugin, helperFolder);
    folders.append(helperFolder);
    // Replaces the list as a whole, so paths appended while write() is running are lost. Append
    // them after it has returned.
    sharedFolderList() = folders;
}

std::optional<QStringList> ZNTVantoryExportFolder::folderList()
{
    return sharedFolderList();
}

void ZNTVantoryExportFolder::appendToFolderList(const QStringList &paths)
{
    // Without a started list the paths are dropped, so appending alone cannot make it look as if
    // an export had run.
    if (sharedFolderList()) {
        sharedFolderList()->append(paths);
    }
}

void ZNTVantoryExportFolder::resetFolderList()
{
    sharedFolderList().reset();
}

QString ZNTVantoryExportFolder::frontendFolder()
{
    return ZNTVantory::bundle().resourcePath() + QStringLiteral("/Frontend/rw_common/plugins/") + FolderWord;
}

QString ZNTVantoryExportFolder::configText(const Value &value)
{
    // Strings go through phpSafe because the result lands in a PHP file. A Bool is written as a
    // number, not as a word, and types without a case of their own give empty text.
    switch (value.type()) {
    case Value::Type::String:
        return phpSafe(value.toString());
    case Value::Type::Bool:
    case Value::Type::Integer:
        return QString::number(value.toInt());
    case Value::Type::Double:
        // Writes the fewest digits that read back as the same number, with a point in any locale:
        // 0.1 gives "0.1", without rounding digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return {};
    }
}

QString ZNTVantoryExportFolder::filledConfig(const QString &configTemplate, const Dictionary *config,
                                             const std::optional<QString> &blacklistJSON,
                                             const QString &couponsJSON)
{
    // A name must stand directly between two percent signs, so a lone one, as in "100% cotton",
    // stays in the text.
    static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z0-9_]+)%"));
    QString result;
    result.reserve(configTemplate.size() + 256);
    qsizetype done = 0;
    auto match = placeholder.globalMatch(configTemplate);
    // Copies the text before each match, then the value. For "a=%X%;" with X set to 5, the match
    // spans 2 to 5: "a=" is copied, "5" added, done becomes 5, and the rest ";" follows after the
    // loop. Only the template is searched, so a value that itself contains "%X%" is not expanded
    // again.
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        result.append(QStringView(configTemplate).mid(done, m.capturedStart() - done));
        done = m.capturedEnd();
        const QString name = m.captured(1);
        // An entry of the config group wins over the two built-in names. A name that nothing
        // matches is replaced by nothing.
        if (config && config->contains(name)) {
            result.append(configText(config->value(name)));
        } else if (name == QLatin1String("VT_BLACKLIST") && blacklistJSON) {
            result.append(*blacklistJSON);
        } else if (name == QLatin1String("VT_COUPONS")) {
            result.append(couponsJSON);
        }
    }
    result.append(QStringView(configTemplate).mid(done));
    return result;
}

std::optional<QByteArray> ZNTVantoryExportFolder::couponCodeMap(const Dictionary *cart, QString *error)
{
    // Keyed by the code's MD5 text, so costs that share a code end up as one entry. A missing cart
    // or cost list gives an empty map, not a failure.
    const DictionaryPtr map = Dictionary::create();
    const ArrayPtr costs = cart ? cart->array(QStringLiteral("costs")) : nullptr;
    if (costs) {
        for (const Value &item : *costs) {
            const DictionaryPtr cost = item.toDictionary();
            if (cost && cost->contains(QStringLiteral("couponCode"))) {
                const QString code = cost->string(QStringLiteral("couponCode"));
                map->setValue(code, md5Hex(code));
            }
        }
    }
    return JSONWriter::write(map, error);
}

QStringList ZNTVantoryExportFolder::helperNames(const ZNTVantory &plugin, QStringList *removed)
{
    QStringList names{QStringLiteral("PHPMailer")};
    bool digital = false;
    if (const ArrayPtr products = plugin.products()) {
        // Looks at the whole catalogue, including products that exportState keeps out of
        // products.json; one digital version is enough.
        for (const Value &item : *products) {
            const ObjectPtr product = item.toObject();
            const ArrayPtr versions =
                product ? product->value(QStringLiteral("versions")).toArray() : nullptr;
            if (versions && std::any_of(versions->begin(), versions->end(), versionIsDigital)) {
                digital = true;
                break;
            }
        }
    }
    if (digital) {
        names.append(QStringLiteral("S3"));
    }
    const DictionaryPtr json = branch(plugin, QStringLiteral("JSON"));
    const DictionaryPtr payment = json ? json->dictionary(QStringLiteral("payment")) : nullptr;
    if (payment) {
        for (const Value &item : payment->items()) {
            const DictionaryPtr method = item.toDictionary();
            if (!method || !method->contains(QStringLiteral("helperFolder"))) {
                continue;
            }
            const QString folder = method->string(QStringLiteral("helperFolder"));
            // refreshHelpers appends this name to the helper folder's path and may remove the
            // result recursively, so a name such as ".." would reach the folder above.
            if (!isPlainFileName(folder)) {
                Log::write(
                    QStringLiteral("Vantory - Skipping helper folder with unusable name: '%1'").arg(folder));
                continue;
            }
            if (method->value(QStringLiteral("enable")) == Value(true)) {
                names.append(folder);
            } else if (removed) {
                // A caller that needs only the names to copy may pass null for removed.
                removed->append(folder);
            }
        }
    }
    return names;
}

bool ZNTVantoryExportFolder::isPlainFileName(const QString &name)
{
    // The backslash is refused on every platform, although it separates folders only on Windows,
    // so the same names are usable everywhere.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

bool ZNTVantoryExportFolder::writeFileAtomically(const QString &path, const QByteArray &data, QString *error)
{
    // error must point to a string, since a write refused by the hook stores its message there
    // without a check.
    if (writeFailure() && writeFailure()(path)) {
        *error = QStringLiteral("write to %1 failed").arg(path);
        return false;
    }
    return SaveFile::write(path, data, error);
}

void ZNTVantoryExportFolder::setWriteFailureForTesting(std::function<bool(const QString &)> shouldFail)
{
    // Passing an empty function turns the simulated failures off again.
    writeFailure() = std::move(shouldFail);
}
