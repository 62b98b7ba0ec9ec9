/*
 * Stores Value trees in QSettings by way of QVariant. On writing, a text goes in unchanged and any
 * other non-null value is turned into a QVariant and then into CBOR bytes; on reading, the stored
 * type alone tells which of the two paths the entry took. The shared instance is found through a
 * replaceable holder that is looked at on each call to standard().
 */
#include "UserDefaults.h"

#include "Array.h"
#include "Dictionary.h"

#include <QCborValue>
#include <QSettings>

namespace {

// Converts recursively. Kinds with no case here, such as null, give an invalid variant; inside an
// array that variant still takes its place in the list, so later items keep their positions.
QVariant toVariant(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Bool:
        return value.toBool();
    case Value::Type::Integer:
        return value.toInt();
    case Value::Type::Double:
        return value.toDouble();
    case Value::Type::String:
        return value.toString();
    case Value::Type::Date:
        return value.toDate();
    case Value::Type::Data:
        return value.toData();
    case Value::Type::Array: {
        QVariantList list;
        for (const Value &item : *value.toArray())
            list.append(toVariant(item));
        return list;
    }
    case Value::Type::Dictionary: {
        QVariantMap map;
        const DictionaryPtr d = value.toDictionary();
        for (auto it = d->items().begin(); it != d->items().end(); ++it)
            map.insert(it.key(), toVariant(it.value()));
        return map;
    }
    default:
        return {};
    }
}

// The way back from toVariant(). The integer widths all widen to the one integer type of Value, so
// an int put into a variant elsewhere returns as a 64-bit integer.
Value fromVariant(const QVariant &variant)
{
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return variant.toLongLong();
    case QMetaType::Double:
        return variant.toDouble();
    case QMetaType::QString:
        return variant.toString();
    case QMetaType::QDateTime:
        return variant.toDateTime();
    case QMetaType::QByteArray:
        return variant.toByteArray();
    case QMetaType::QVariantList:
    // QSettings can itself hand back a string list, for instance from an INI entry with unquoted
    // commas; toList() converts both kinds.
    case QMetaType::QStringList: {
        auto array = Array::create();
        for (const QVariant &item : variant.toList())
            array->append(fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        auto dictionary = Dictionary::create();
        const QVariantMap map = variant.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            dictionary->setValue(fromVariant(it.value()), it.key());
        return dictionary;
    }
    // A key that was never set yields an invalid variant and so ends here as null.
    default:
        return {};
    }
}

std::shared_ptr<UserDefaults> &replacement()
{
    static std::shared_ptr<UserDefaults> defaults;
    return defaults;
}

} // namespace

// Both names select the store; changing either one makes the settings saved so far unreachable.
UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Vantory"), QStringLiteral("VantoryPro")))
{}

UserDefaults::UserDefaults(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{}

// Defined here because the header only declares QSettings, and unique_ptr needs the full type to
// delete it.
UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    // The replacement is not copied, so a reference from here must not be kept across a call of
    // setStandard().
    if (replacement())
        return *replacement();
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults)
{
    replacement() = std::move(defaults);
}

// Texts are kept as they are; every other value as CBOR bytes, so that numbers, booleans
// and dates come back with their type (an INI file would turn them into texts).
Value UserDefaults::value(const QString &key) const
{
    const QVariant stored = m_settings->value(key);
    // Data values are wrapped in CBOR too when written, so a byte array found here is an encoded
    // value, not raw data.
    if (stored.typeId() == QMetaType::QByteArray)
        return fromVariant(QCborValue::fromCbor(stored.toByteArray()).toVariant());
    return fromVariant(stored);
}

void UserDefaults::setValue(const Value &value, const QString &key)
{
    // After this, contains() gives false and value() gives null, the same as for a key never set.
    if (value.isNull())
        m_settings->remove(key);
    else if (value.isString())
        m_settings->setValue(key, value.toString());
    else
        m_settings->setValue(key, QCborValue::fromVariant(toVariant(value)).toCbor());
}

void UserDefaults::removeValue(const QString &key)
{
    m_settings->remove(key);
}

bool UserDefaults::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void UserDefaults::synchronize()
{
    // Writes pending changes out and also picks up those made meanwhile by other processes.
    m_settings->sync();
}
