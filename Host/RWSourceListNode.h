#pragma once
// An item of the host's site list (the drag source for site resources): it represents a
// site folder or resource; a folder's node has the nodes of the folder's children. A drag
// carries the node under the type "RWDragFlavorPagesSourceList".

#include "RWSiteResource.h"

#include <QList>

class QMimeData;

class RWSourceListNode final : public Object {
public:
    static inline const QString ClassName = QStringLiteral("RWSourceListNode");

    // The node of a folder or resource, with the nodes of a folder's children.
    static std::shared_ptr<RWSourceListNode> nodeFor(const ObjectPtr &representedObject);

    explicit RWSourceListNode(const ObjectPtr &representedObject);

    QString className() const override { return ClassName; }
    // "representedObject" (the folder or resource) and "children" (the child nodes).
    Value value(const QString &key) const override;

    ObjectPtr representedObject() const { return m_representedObject; }
    QList<std::shared_ptr<RWSourceListNode>> children() const { return m_children; }

    // Drag data for the node (held by the data until the drag ends), and the node a drop
    // carries; none when the data is no site-list drag of this process.
    static QMimeData *mimeData(const std::shared_ptr<RWSourceListNode> &node);
    static std::shared_ptr<RWSourceListNode> nodeFromMimeData(const QMimeData *data);

private:
    ObjectPtr m_representedObject;
    QList<std::shared_ptr<RWSourceListNode>> m_children;
};

using RWSourceListNodePtr = std::shared_ptr<RWSourceListNode>;
