/*
 * Keeps the values of both classes in hash tables by key and reads them strictly through one
 * shared helper. Writing a key is what makes it readable; the plug-in's accessor kind decides only
 * which selector it answers, not which keys it holds.
 */
#include "TillboxPlugin.h"

#include "Platform/ClassRegistry.h"

namespace {
// A key stored with a null value counts as held and is returned; only a missing key gives no
// value. The error may be null, and is left untouched on success.
std::optional<Value> readFrom(const QHash<QString, Value> &values, const QString &className,
                              const QString &key, QString *error)
{
    const auto found = values.constFind(key);
    if (found != values.constEnd())
        return *found;
    if (error)
        *error = QStringLiteral("[<%1> valueForUndefinedKey:]: this class is not key value coding-compliant "
                                "for the key %2.")
                     .arg(className, key);
    return std::nullopt;
}
} // namespace

void TillboxObject::setValue(const Value &value, const QString &key)
{
    // Replaces an earlier value for the key; observers are told afterwards, even if the value is
    // the same.
    m_values.insert(key, value);
    didChangeValueForKey(key);
}

std::optional<Value> TillboxObject::readValue(const QString &key, QString *error) const
{
    return readFrom(m_values, className(), key, error);
}

TillboxPlugin::TillboxPlugin(Accessor accessor)
    : m_accessor(accessor)
{}

void TillboxPlugin::registerClass()
{
    ClassRegistry &registry = ClassRegistry::shared();
    // Checked first, so calling this repeatedly registers the name once.
    if (!registry.contains(ClassName))
        registry.registerClass(ClassName, QStringLiteral("RWAbstractPlugin"));
}

void TillboxPlugin::setValue(const Value &value, const QString &key)
{
    m_values.insert(key, value);
    didChangeValueForKey(key);
}

std::optional<Value> TillboxPlugin::readValue(const QString &key, QString *error) const
{
    return readFrom(m_values, className(), key, error);
}

bool TillboxPlugin::respondsToSelector(const QString &selector) const
{
    // At most one selector is answered, whatever keys are set.
    switch (m_accessor) {
    case Accessor::GetProducts:
        return selector == GetProductsSelector;
    case Accessor::Products:
        return selector == ProductsSelector;
    case Accessor::None:
        return false;
    }
    return false;
}
