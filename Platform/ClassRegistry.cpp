#include "ClassRegistry.h"

ClassRegistry &ClassRegistry::shared()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const QString &name, const QString &superclass, Decoder decoder)
{
    m_classes.insert(name, {superclass, std::move(decoder)});
}

bool ClassRegistry::isSubclassOf(const QString &name, const QString &ancestor) const
{
    QString current = name;
    for (int guard = 0; !current.isEmpty() && guard < 64; ++guard) {
        if (current == ancestor)
            return true;
        if (!m_classes.contains(current))
            return false;
        current = m_classes.value(current).superclass;
    }
    return false;
}

bool ClassRegistry::isKindOf(const Object &object, const QString &className) const
{
    return contains(className) && isSubclassOf(object.className(), className);
}
