#pragma once
// The plug-in bundle: resources by name, type and folder below "Resources", the information
// list ("Info.json") and localized strings ("Localizable.json"; a missing key yields itself).

#include "Value.h"

#include <QHash>
#include <QMutex>
#include <QString>

class Bundle final {
public:
    // A bundle rooted at `bundlePath` (the folder that holds "Resources").
    explicit Bundle(const QString &bundlePath);

    // The plug-in's bundle: $VANTORY_BUNDLE, else <app dir>/../VantoryPro, else the build's
    // bundle folder.
    static Bundle &pluginBundle();
    static QString defaultBundlePath();
    // Points the plug-in's bundle at another folder (tests with fixture bundles); an empty
    // path goes back to the default.
    static void setPluginBundlePath(const QString &path);

    QString bundlePath() const { return m_bundlePath; }
    QString resourcePath() const;

    // The absolute path of "<folder>/<name>.<type>" below the resources; empty when missing.
    // An empty type takes `name` as the whole file name.
    QString pathForResource(const QString &name, const QString &type, const QString &folder = {}) const;
    QString pathForImageResource(const QString &fileName) const;

    DictionaryPtr infoDictionary() const;
    Value objectForInfoDictionaryKey(const QString &key) const;

    // The text for `key` in the string table; `value` when the key is missing and `value` is
    // not empty, else the key itself.
    QString localizedString(const QString &key, const QString &value = {},
                            const QString &table = QStringLiteral("Localizable")) const;

    // Drops cached tables (tests that rewrite bundle files).
    void reload();

private:
    DictionaryPtr loadJSON(const QString &path) const;

    QString m_bundlePath;
    // The caches fill lazily; the import reads localized names off the main thread.
    mutable QMutex m_cacheMutex;
    mutable DictionaryPtr m_info;
    mutable QHash<QString, DictionaryPtr> m_tables;
};
