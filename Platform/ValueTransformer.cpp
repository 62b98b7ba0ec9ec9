#include "ValueTransformer.h"

ValueTransformerRegistry &ValueTransformerRegistry::shared()
{
    static ValueTransformerRegistry registry;
    return registry;
}

void ValueTransformerRegistry::setValueTransformer(ValueTransformerPtr transformer, const QString &name)
{
    if (transformer)
        m_transformers.insert(name, std::move(transformer));
    else
        m_transformers.remove(name);
}

ValueTransformerPtr ValueTransformerRegistry::valueTransformer(const QString &name) const
{
    return m_transformers.value(name);
}
