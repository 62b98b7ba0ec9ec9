#pragma once
// The export folder of a shop page: the data files (config.php, products.json, one JSON file
// per settings group, style.css) and the helper copies in the plug-in's temporary folder, and
// the process-wide list of folders the host copies into the published site.

#include "Platform/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Dictionary;
class ZNTVantory;

class ZNTVantoryExportFolder final {
public:
    static inline const QString FolderWord = QStringLiteral("vantorypro");

    // Writes the data and helper folders for one writing export and refills the folder list.
    // The data folder is left holding only what this export wrote.
    static void write(ZNTVantory &plugin, const DictionaryPtr &params);

    // The folders of the page whose instance hook ran last: the host copies them for that
    // page only. None before the first export and after a page that wrote nothing, so no
    // page is ever handed the files (the configuration with its secrets) of another.
    static std::optional<QStringList> folderList();
    static void appendToFolderList(const QStringList &paths);
    static void resetFolderList();

    // The bundle's "Frontend/rw_common/plugins/vantorypro".
    static QString frontendFolder();

    // The "config" template with its own placeholders filled: each "%NAME%" of the template
    // takes the matching config value, else the blacklist or coupon text, else "". Values
    // are inserted once and never scanned again.
    static QString filledConfig(const QString &configTemplate, const Dictionary *config,
                                const std::optional<QString> &blacklistJSON, const QString &couponsJSON);
    // The text a config value fills in: phpSafe text, a number's decimal text, else "".
    static QString configText(const Value &value);
    // JSON object from the MD5 of each cost's coupon code to the code.
    static std::optional<QByteArray> couponCodeMap(const Dictionary *cart, QString *error);
    // The helper folders the page needs, in order; disabled payment helpers in *removed.
    static QStringList helperNames(const ZNTVantory &plugin, QStringList *removed = nullptr);

    // A name that stays inside its folder: not empty, ".", "..", and without "/" or "\".
    static bool isPlainFileName(const QString &name);
    // Writes through a temporary file moved into place, so a failure keeps the old file.
    static bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error);
    // Tests: make the next writes fail after part of the data (answers whether to fail `path`).
    static void setWriteFailureForTesting(std::function<bool(const QString &path)> shouldFail);

    // Whether a temporary folder lies below the host's root of temporary folders.
    static bool isInsideTempFilesRoot(const QString &path);
};
