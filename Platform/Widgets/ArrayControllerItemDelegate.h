#pragma once
// The cell editors of a table that shows an array controller: a pop-up for a column of
// choices, and for a column with a formatter a text field whose entry the formatter checks
// (a refused one shows the formatter's message and stores nothing).

#include <QStyledItemDelegate>

class ArrayControllerItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
