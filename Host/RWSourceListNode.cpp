/*
 * Mirrors a site folder or resource as a tree of nodes and carries a node through a drag as a
 * pointer inside the drag data object. The tree is built once, in the constructor, so children
 * added to a folder later need a new node. mimeData wraps a node and nodeFromMimeData unwraps it,
 * both relying on the same format name and process id.
 */
#include "RWSourceListNode.h"

#include "RWNotifications.h"

#include "Platform/Array.h"

#include <QCoreApplication>
#include <QMimeData>

namespace {

// The node travels inside the drag data object itself; the data's bytes only name this
// process, so a drop from another program finds nothing.
class SourceListMimeData final : public QMimeData {
public:
    explicit SourceListMimeData(RWSourceListNodePtr node)
        : m_node(std::move(node))
    {
        setData(RWDragFlavorPagesSourceList, QByteArray::number(QCoreApplication::applicationPid()));
    }
    RWSourceListNodePtr node() const { return m_node; }

private:
    // The shared pointer keeps the node alive for as long as the drag data exists.
    RWSourceListNodePtr m_node;
};

} // namespace

RWSourceListNode::RWSourceListNode(const ObjectPtr &representedObject)
    : m_representedObject(representedObject)
{
    // A resource, or a null object, simply gets no children; folders recurse through this
    // constructor.
    if (auto folder = std::dynamic_pointer_cast<RWSiteFolder>(representedObject)) {
        for (const ObjectPtr &child : folder->children())
            m_children << std::make_shared<RWSourceListNode>(child);
    }
}

RWSourceListNodePtr RWSourceListNode::nodeFor(const ObjectPtr &representedObject)
{
    return representedObject ? std::make_shared<RWSourceListNode>(representedObject) : nullptr;
}

Value RWSourceListNode::value(const QString &key) const
{
    if (key == QLatin1String("representedObject"))
        return m_representedObject ? Value(m_representedObject) : Value();
    if (key == QLatin1String("children")) {
        auto children = Array::create();
        for (const RWSourceListNodePtr &child : m_children)
            children->append(child);
        return children;
    }
    return {};
}

QMimeData *RWSourceListNode::mimeData(const RWSourceListNodePtr &node)
{
    // The caller owns the new object until it hands it on, for instance to a drag.
    return node ? new SourceListMimeData(node) : nullptr;
}

RWSourceListNodePtr RWSourceListNode::nodeFromMimeData(const QMimeData *data)
{
    if (!data || !data->hasFormat(RWDragFlavorPagesSourceList))
        return nullptr;
    // Having the format is not enough: the cast succeeds only for the very kind of object made by
    // mimeData, since the bytes alone hold no node.
    const auto *ours = dynamic_cast<const SourceListMimeData *>(data);
    if (!ours ||
        data->data(RWDragFlavorPagesSourceList) != QByteArray::number(QCoreApplication::applicationPid()))
        return nullptr;
    return ours->node();
}
