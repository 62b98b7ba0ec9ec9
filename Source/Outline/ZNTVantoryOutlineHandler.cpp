/*
 * Presents a tree of check-box nodes as a Qt item model. Each valid index carries a raw pointer to
 * its node, and the invalid index stands for the hidden root, so index(), parent() and rowCount()
 * all work through nodeForIndex(). Check-box changes go from setData() into the node and come back
 * to the views through reloadAllRows(). Subclasses supply further columns through
 * columnIdentifiers() and handle their cells before falling back to this class.
 */
#include "ZNTVantoryOutlineHandler.h"

// A null root is replaced by a new node, so the other methods can use m_root without testing it.
ZNTVantoryOutlineHandler::ZNTVantoryOutlineHandler(ZNTVantoryOutlineHandlerNodePtr root, QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(root ? std::move(root) : ZNTVantoryOutlineHandlerNode::create())
{
    m_root->setName(QStringLiteral("%ROOT%"));
}

std::vector<ZNTVantoryOutlineHandlerNodePtr> ZNTVantoryOutlineHandler::selectedLeaves() const
{
    std::vector<ZNTVantoryOutlineHandlerNodePtr> leaves;
    return m_root->appendSelectedLeavesToArray(leaves);
}

ZNTVantoryOutlineHandlerNode *ZNTVantoryOutlineHandler::nodeForIndex(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    // The pointer is not owned by the index, so a node must outlive the indexes made for it.
    return static_cast<ZNTVantoryOutlineHandlerNode *>(index.internalPointer());
}

QModelIndex ZNTVantoryOutlineHandler::indexForNode(const ZNTVantoryOutlineHandlerNode *node, int column) const
{
    if (!node || node == m_root.get())
        return {};
    const int row = node->row();
    // A negative row means the node has no usable position, which gives an invalid index.
    if (row < 0)
        return {};
    return createIndex(row, column, const_cast<ZNTVantoryOutlineHandlerNode *>(node));
}

QModelIndex ZNTVantoryOutlineHandler::index(int row, int column, const QModelIndex &parent) const
{
    const ZNTVantoryOutlineHandlerNode *node = nodeForIndex(parent);
    // Children hang below column 0 only, as is usual for Qt tree models; rowCount() applies the
    // same rule, and the two must agree.
    if (!node || parent.column() > 0 || row < 0 || row >= int(node->children().size()) || column < 0 ||
        column >= columnCount())
        return {};
    return createIndex(row, column, node->children()[size_t(row)].get());
}

QModelIndex ZNTVantoryOutlineHandler::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // For a top-level row the parent node is the root, which indexForNode() turns into the invalid
    // index Qt expects there.
    return indexForNode(nodeForIndex(child)->parent());
}

int ZNTVantoryOutlineHandler::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const ZNTVantoryOutlineHandlerNode *node = nodeForIndex(parent);
    return node ? int(node->children().size()) : 0;
}

int ZNTVantoryOutlineHandler::columnCount(const QModelIndex &) const
{
    return int(columnIdentifiers().size());
}

bool ZNTVantoryOutlineHandler::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant ZNTVantoryOutlineHandler::data(const QModelIndex &index, int role) const
{
    // Other columns get an empty answer here, so a subclass has to serve them itself.
    if (!index.isValid() || columnIdentifier(index.column()) != NameColumn)
        return {};
    const ZNTVantoryOutlineHandlerNode *node = nodeForIndex(index);
    switch (role) {
    case Qt::CheckStateRole:
        return int(checkStateForNodeState(node->state()));
    case Qt::DisplayRole:
        return node->name();
    default:
        return {};
    }
}

bool ZNTVantoryOutlineHandler::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || columnIdentifier(index.column()) != NameColumn)
        return false;
    nodeForIndex(index)->setState(nodeStateForCheckState(Qt::CheckState(value.toInt())));
    // The whole tree is refreshed, so other rows whose state follows the changed one are redrawn
    // too.
    reloadAllRows();
    return true;
}

Qt::ItemFlags ZNTVantoryOutlineHandler::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (columnIdentifier(index.column()) == NameColumn)
        flags |= Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate;
    return flags;
}

QVariant ZNTVantoryOutlineHandler::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    const QString identifier = columnIdentifier(section);
    // A column without a title shows its identifier.
    return m_titles.value(identifier, identifier);
}

void ZNTVantoryOutlineHandler::reloadAllRows()
{
    reloadRows(m_root.get(), {});
}

void ZNTVantoryOutlineHandler::reloadRows(const ZNTVantoryOutlineHandlerNode *node,
                                          const QModelIndex &parentIndex)
{
    const int rows = int(node->children().size());
    // Without this return, the last row below would be -1 and the signal would carry invalid
    // indexes.
    if (rows == 0)
        return;
    // dataChanged needs both corners under the same parent, so each parent gets its own signal:
    // three countries in a region give one signal for rows 0 to 2, and the recursion covers their
    // states.
    emit dataChanged(index(0, 0, parentIndex), index(rows - 1, columnCount() - 1, parentIndex));
    for (int row = 0; row < rows; ++row) {
        const auto &child = node->children()[size_t(row)];
        if (!child->isLeaf())
            reloadRows(child.get(), index(row, 0, parentIndex));
    }
}

// The reverse of checkStateForNodeState(); both must change together, or a box would show another
// state than the one stored.
int ZNTVantoryOutlineHandler::nodeStateForCheckState(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked:
        return ZNTVantoryOutlineHandlerNode::StateOn;
    case Qt::PartiallyChecked:
        return ZNTVantoryOutlineHandlerNode::StateMixed;
    default:
        return ZNTVantoryOutlineHandlerNode::StateOff;
    }
}

Qt::CheckState ZNTVantoryOutlineHandler::checkStateForNodeState(int state)
{
    if (state == ZNTVantoryOutlineHandlerNode::StateOn)
        return Qt::Checked;
    if (state == ZNTVantoryOutlineHandlerNode::StateMixed)
        return Qt::PartiallyChecked;
    // Any number other than on or mixed is shown as unchecked.
    return Qt::Unchecked;
}
