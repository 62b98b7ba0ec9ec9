/*
 * Shows a site folder and what lies beneath it as tree rows, and turns a dragged row into
 * site-list data. setRoot rebuilds the rows through addChildren, which calls itself for subfolders
 * and records the object behind each row in a map. mimeData finds the dragged object there. The
 * map's keys are row pointers, so rows and entries have to be replaced together.
 */
#include "ResourceTree.h"

#include "Host/RWNotifications.h"
#include "Host/RWSourceListNode.h"

#include <QLocale>

ResourceTree::ResourceTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderLabels({tr("Resource"), tr("Size")});
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void ResourceTree::setRoot(const RWSiteFolderPtr &root)
{
    clear();
    m_objects.clear();
    if (root)
        addChildren(nullptr, *root);
    resizeColumnToContents(0);
}

void ResourceTree::addChildren(QTreeWidgetItem *parent, const RWSiteFolder &folder)
{
    for (const ObjectPtr &child : folder.children()) {
        QTreeWidgetItem *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        m_objects.insert(item, child);
        // A resource becomes a leaf with its data size; a folder has no size of its own and brings
        // its children.
        if (auto resource = std::dynamic_pointer_cast<RWSiteResource>(child)) {
            item->setText(0, resource->name());
            item->setText(1, QLocale().formattedDataSize(resource->data().size()));
        } else if (auto sub = std::dynamic_pointer_cast<RWSiteFolder>(child)) {
            item->setText(0, sub->name());
            addChildren(item, *sub);
            item->setExpanded(true);
        }
    }
}

QStringList ResourceTree::mimeTypes() const
{
    return {RWDragFlavorPagesSourceList};
}

QMimeData *ResourceTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    // The site list drags one item at a time.
    if (items.isEmpty())
        return nullptr;
    return RWSourceListNode::mimeData(RWSourceListNode::nodeFor(objectForItem(items.first())));
}
