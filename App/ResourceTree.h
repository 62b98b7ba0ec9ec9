#pragma once
// The site's resources as a tree: folders and files, dragged out as site-list items
// (type "RWDragFlavorPagesSourceList") onto the shop's resource table.

#include "Host/RWSiteResource.h"

#include <QHash>
#include <QTreeWidget>

class ResourceTree final : public QTreeWidget {
    Q_OBJECT
public:
    explicit ResourceTree(QWidget *parent = nullptr);

    void setRoot(const RWSiteFolderPtr &root);
    // The folder or resource an item shows.
    ObjectPtr objectForItem(const QTreeWidgetItem *item) const { return m_objects.value(item); }

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;

private:
    void addChildren(QTreeWidgetItem *parent, const RWSiteFolder &folder);

    QHash<const QTreeWidgetItem *, ObjectPtr> m_objects;
};
