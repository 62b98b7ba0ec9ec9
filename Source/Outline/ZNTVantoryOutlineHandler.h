#pragma once
// Item model of a tri-state check-box tree shown in a tree view. Columns are named by
// identifier; the column "name" shows each node's name with its check box. Subclasses add
// their columns by overriding columnIdentifiers() and the data/setData/flags calls, handing
// the column "name" back to this class.

#include "ZNTVantoryOutlineHandlerNode.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>

class ZNTVantory;

class ZNTVantoryOutlineHandler : public QAbstractItemModel {
    Q_OBJECT
public:
    static inline const QString NameColumn = QStringLiteral("name");

    // initWithRoot: keeps the node as the invisible top level and names it "%ROOT%".
    explicit ZNTVantoryOutlineHandler(ZNTVantoryOutlineHandlerNodePtr root, QObject *parent = nullptr);

    // The leaves of the whole tree that are on, depth first in child order.
    std::vector<ZNTVantoryOutlineHandlerNodePtr> selectedLeaves() const;

    const ZNTVantoryOutlineHandlerNodePtr &root() const { return m_root; }
    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }

    virtual QStringList columnIdentifiers() const { return {NameColumn}; }
    QString columnIdentifier(int column) const { return columnIdentifiers().value(column); }
    int columnOf(const QString &identifier) const { return columnIdentifiers().indexOf(identifier); }
    void setColumnTitle(const QString &identifier, const QString &title)
    {
        m_titles.insert(identifier, title);
    }

    ZNTVantoryOutlineHandlerNode *nodeForIndex(const QModelIndex &index) const;
    QModelIndex indexForNode(const ZNTVantoryOutlineHandlerNode *node, int column = 0) const;

    // Tells the views that every row may show new values (after a state change).
    void reloadAllRows();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static int nodeStateForCheckState(Qt::CheckState state);
    static Qt::CheckState checkStateForNodeState(int state);

private:
    void reloadRows(const ZNTVantoryOutlineHandlerNode *node, const QModelIndex &parentIndex);

    ZNTVantoryOutlineHandlerNodePtr m_root;
    std::shared_ptr<ZNTVantory> m_parentPlugin;
    QHash<QString, QString> m_titles;
};
