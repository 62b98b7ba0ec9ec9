#include "ArrayControllerItemDelegate.h"

#include "ArrayControllerModel.h"
#include "Binding.h"
#include "PopUpButton.h"

#include <QLineEdit>

namespace {

const ArrayControllerColumn *columnOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const ArrayControllerModel *>(index.model());
    if (!model || index.column() < 0 || index.column() >= model->columns().size())
        return nullptr;
    return &model->columns().at(index.column());
}

} // namespace

QWidget *ArrayControllerItemDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    const ArrayControllerColumn *column = columnOf(index);
    if (column && !column->choices.isEmpty()) {
        auto *popUp = new PopUpButton(parent);
        for (const ArrayControllerColumn::Choice &choice : column->choices)
            popUp->addItemWithObject(choice.title, choice.key);
        return popUp;
    }
    if (column && column->formatter)
        return new QLineEdit(parent);
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void ArrayControllerItemDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *popUp = qobject_cast<PopUpButton *>(editor)) {
        popUp->setSelectedObject(index.data(Qt::EditRole).toString());
        return;
    }
    const ArrayControllerColumn *column = columnOf(index);
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (column && column->formatter && field) {
        field->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ArrayControllerItemDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                               const QModelIndex &index) const
{
    if (auto *popUp = qobject_cast<PopUpButton *>(editor)) {
        if (popUp->currentIndex() >= 0)
            model->setData(index, popUp->selectedObject(), Qt::EditRole);
        return;
    }
    const ArrayControllerColumn *column = columnOf(index);
    auto *field = qobject_cast<QLineEdit *>(editor);
    const auto *table = qobject_cast<const ArrayControllerModel *>(model);
    if (column && column->formatter && field && table) {
        QString error;
        if (!table->acceptsEntry(index, field->text(), &error)) {
            // The editor closes now; its table shows the message.
            if (field->isVisible())
                Binding::showRefusal(field->parentWidget(), field->mapToGlobal(QPoint(0, field->height())),
                                     error);
            return;
        }
        model->setData(index, field->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
