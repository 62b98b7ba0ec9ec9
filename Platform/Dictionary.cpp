#include "Dictionary.h"

DictionaryPtr Dictionary::create(std::initializer_list<std::pair<QString, Value>> items)
{
    auto d = create();
    for (const auto &[key, value] : items)
        d->m_items.insert(key, value);
    return d;
}

Value Dictionary::value(const QString &key) const
{
    return m_items.value(key);
}

void Dictionary::setValue(const Value &value, const QString &key)
{
    if (value.isNull())
        m_items.remove(key);
    else
        m_items.insert(key, value);
    didChangeValueForKey(key);
}

void Dictionary::removeValue(const QString &key)
{
    setValue(Value(), key);
}

DictionaryPtr Dictionary::deepCopy() const
{
    auto copy = create();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        copy->m_items.insert(it.key(), it.value().deepCopy());
    return copy;
}
