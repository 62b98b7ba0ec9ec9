#include "ZNTVantoryResourceHandlerNode.h"

#include <QStringList>

ZNTVantoryResourceHandlerNodePtr ZNTVantoryResourceHandlerNode::create(const QString &name,
                                                                       const QString &identifier)
{
    auto node = std::make_shared<ZNTVantoryResourceHandlerNode>();
    node->setName(name);
    node->setIdentifier(identifier);
    return node;
}

QString ZNTVantoryResourceHandlerNode::identifier() const
{
    QMutexLocker lock(&m_identifierLock);
    return m_identifier;
}

void ZNTVantoryResourceHandlerNode::setIdentifier(const QString &identifier)
{
    QMutexLocker lock(&m_identifierLock);
    m_identifier = identifier;
}

QString ZNTVantoryResourceHandlerNode::path() const
{
    if (!parent())
        return {};
    QStringList names{name()};
    // Stops below the root: the node without a parent.
    for (const ZNTVantoryOutlineHandlerNode *up = parent(); up && up->parent(); up = up->parent())
        names.prepend(up->name());
    return names.join(u'/');
}
