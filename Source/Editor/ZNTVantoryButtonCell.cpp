#include "ZNTVantoryButtonCell.h"

#include "Source/ZNTVantory.h"

#include <QAbstractItemView>

ZNTVantoryButtonCell::ZNTVantoryButtonCell(QObject *parent)
    : QStyledItemDelegate(parent)
{}

bool ZNTVantoryButtonCell::editorEvent(QEvent *event, QAbstractItemModel *model,
                                       const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const QVariant before = index.data(Qt::CheckStateRole);
    const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
    if (handled && before.isValid() && index.data(Qt::CheckStateRole) != before)
        updateParents();
    return handled;
}

void ZNTVantoryButtonCell::updateParents()
{
    if (m_parentPlugin)
        m_parentPlugin->broadcastPluginChanged();
    // Views keep no values, so repainting every row reloads them: the names' colours follow
    // the new export state.
    if (m_parentTableView)
        m_parentTableView->viewport()->update();
    emit parentsUpdated();
}
