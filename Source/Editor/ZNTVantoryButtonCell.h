#pragma once
// The export check box of a table row: a click stores the new state, tells the plug-in the
// page changed and reloads the table, so the row's name takes the colour of its new state.

#include <QAbstractItemView>
#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>

class ZNTVantory;

class ZNTVantoryButtonCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ZNTVantoryButtonCell(QObject *parent = nullptr);

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }
    QAbstractItemView *parentTableView() const { return m_parentTableView; }
    void setParentTableView(QAbstractItemView *tableView) { m_parentTableView = tableView; }

    void updateParents();

signals:
    // After the plug-in was told and the table reloaded.
    void parentsUpdated();

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    std::shared_ptr<ZNTVantory> m_parentPlugin;
    QPointer<QAbstractItemView> m_parentTableView;
};
