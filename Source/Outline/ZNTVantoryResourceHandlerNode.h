#pragma once
// A node of the site-resource tree: a folder, or a resource leaf that carries the host's
// resource identifier.

#include "ZNTVantoryOutlineHandlerNode.h"

#include <QMutex>

class ZNTVantoryResourceHandlerNode;
using ZNTVantoryResourceHandlerNodePtr = std::shared_ptr<ZNTVantoryResourceHandlerNode>;

class ZNTVantoryResourceHandlerNode final : public ZNTVantoryOutlineHandlerNode {
public:
    static ZNTVantoryResourceHandlerNodePtr create(const QString &name = {}, const QString &identifier = {});

    // The host resource identifier of a leaf; empty on a folder and on the root.
    QString identifier() const;
    void setIdentifier(const QString &identifier);

    // The names from the top-level ancestor down to this node, joined by "/"; the root's own
    // name is never part of it.
    QString path() const;

private:
    mutable QMutex m_identifierLock;
    QString m_identifier;
};
