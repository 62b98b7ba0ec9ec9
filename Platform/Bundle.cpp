#include "Bundle.h"

#include "Array.h"
#include "Dictionary.h"
#include "Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#ifndef VANTORY_DEFAULT_BUNDLE_DIR
#define VANTORY_DEFAULT_BUNDLE_DIR ""
#endif

namespace {

Value fromJson(const QJsonValue &json);

DictionaryPtr fromJsonObject(const QJsonObject &object)
{
    auto dictionary = Dictionary::create();
    for (auto it = object.begin(); it != object.end(); ++it)
        dictionary->setValue(fromJson(it.value()), it.key());
    return dictionary;
}

Value fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return json.toBool();
    case QJsonValue::Double: {
        const double d = json.toDouble();
        if (d == double(qint64(d)))
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return json.toString();
    case QJsonValue::Object:
        return fromJsonObject(json.toObject());
    case QJsonValue::Array: {
        auto array = Array::create();
        for (const QJsonValue &item : json.toArray())
            array->append(fromJson(item));
        return array;
    }
    default:
        return {};
    }
}

} // namespace

Bundle::Bundle(const QString &bundlePath)
    : m_bundlePath(QDir::cleanPath(bundlePath))
{}

QString Bundle::defaultBundlePath()
{
    const QString fromEnvironment = qEnvironmentVariable("VANTORY_BUNDLE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../VantoryPro");
        if (QFileInfo(beside + QStringLiteral("/Resources")).isDir())
            return QDir::cleanPath(beside);
    }
    return QStringLiteral(VANTORY_DEFAULT_BUNDLE_DIR);
}

namespace {
std::unique_ptr<Bundle> &pluginBundleInstance()
{
    static std::unique_ptr<Bundle> bundle;
    return bundle;
}
} // namespace

Bundle &Bundle::pluginBundle()
{
    std::unique_ptr<Bundle> &bundle = pluginBundleInstance();
    if (!bundle)
        bundle = std::make_unique<Bundle>(defaultBundlePath());
    return *bundle;
}

void Bundle::setPluginBundlePath(const QString &path)
{
    pluginBundleInstance() = std::make_unique<Bundle>(path.isEmpty() ? defaultBundlePath() : path);
}

QString Bundle::resourcePath() const
{
    return m_bundlePath + QStringLiteral("/Resources");
}

QString Bundle::pathForResource(const QString &name, const QString &type, const QString &folder) const
{
    if (name.isEmpty())
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    // Names come from bundle files and code; a name that climbs out of the folder is no resource.
    if (fileName.contains(QLatin1String("..")) || folder.contains(QLatin1String("..")))
        return {};
    QString path = resourcePath();
    if (!folder.isEmpty())
        path += QLatin1Char('/') + folder;
    path += QLatin1Char('/') + fileName;
    const QFileInfo info(path);
    return info.exists() ? info.absoluteFilePath() : QString();
}

QString Bundle::pathForImageResource(const QString &fileName) const
{
    const QString direct = pathForResource(fileName, {});
    if (!direct.isEmpty() || fileName.contains(QLatin1Char('.')))
        return direct;
    return pathForResource(fileName, QStringLiteral("png"));
}

DictionaryPtr Bundle::loadJSON(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        Log::write(QStringLiteral("Vantory: error reading %1: %2").arg(path, error.errorString()));
        return {};
    }
    return fromJsonObject(document.object());
}

DictionaryPtr Bundle::infoDictionary() const
{
    QMutexLocker lock(&m_cacheMutex);
    if (!m_info) {
        m_info = loadJSON(resourcePath() + QStringLiteral("/Info.json"));
        if (!m_info)
            m_info = Dictionary::create();
    }
    return m_info;
}

Value Bundle::objectForInfoDictionaryKey(const QString &key) const
{
    return infoDictionary()->value(key);
}

QString Bundle::localizedString(const QString &key, const QString &value, const QString &table) const
{
    Value text;
    {
        QMutexLocker lock(&m_cacheMutex);
        DictionaryPtr strings = m_tables.value(table);
        if (!strings) {
            strings = loadJSON(resourcePath() + QLatin1Char('/') + table + QStringLiteral(".json"));
            if (!strings)
                strings = Dictionary::create();
            m_tables.insert(table, strings);
        }
        text = strings->value(key);
    }
    if (text.isString())
        return text.toString();
    return value.isEmpty() ? key : value;
}

void Bundle::reload()
{
    QMutexLocker lock(&m_cacheMutex);
    m_info.reset();
    m_tables.clear();
}
