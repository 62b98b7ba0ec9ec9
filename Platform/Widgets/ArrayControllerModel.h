#pragma once
// A Qt table model over an array controller: rows are the arranged objects, columns the
// given keys. Edits, drags and drops go through the controller; the attached view's
// selection and the controller's follow each other.

#include "ArrayController.h"

#include "Platform/Formatter.h"
#include "Platform/ValueTransformer.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

class QAbstractItemView;
class QMimeData;

// One column of a table that shows an array controller.
struct ArrayControllerColumn {
    ArrayControllerColumn(QString identifier, QString keyPath, QString title = {})
        : identifier(std::move(identifier))
        , keyPath(std::move(keyPath))
        , title(std::move(title))
    {}
    // A check-box column: numbers 1 on, 0 off, -1 mixed; the user sets on or off.
    static ArrayControllerColumn checkBoxColumn(QString identifier, QString keyPath, QString title = {})
    {
        ArrayControllerColumn column(std::move(identifier), std::move(keyPath), std::move(title));
        column.checkBox = true;
        return column;
    }

    // A column whose cells hold one of a fixed set of texts: each choice's key is stored, its
    // title shown, and the cell is edited with a pop-up.
    struct Choice {
        QString key;
        QString title;
    };

    QString identifier; // "productName"
    QString keyPath;    // below each row's object ("name"); empty for the object itself
    QString title;      // header text
    bool checkBox = false;
    bool editable = true;
    // Stored value to shown value (reversed on edit if it can); a check-box column shows it
    // as its tool tip.
    ValueTransformerPtr transformer;
    // Shows the stored value and checks what is typed (a number's text, its stored kind).
    FormatterPtr formatter;
    QList<Choice> choices;
    int width = 0; // initial width in pixels; 0 leaves it to the view
};

// A Qt table model over an array controller: rows are the arranged objects, columns the
// given keys; edits go through the controller, and so do drags and drops.
class ArrayControllerModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    ArrayControllerModel(ArrayControllerPtr controller, QList<ArrayControllerColumn> columns,
                         QObject *parent = nullptr);
    ~ArrayControllerModel() override;

    ArrayControllerPtr controller() const { return m_controller; }
    const QList<ArrayControllerColumn> &columns() const { return m_columns; }
    int columnForIdentifier(const QString &identifier) const;
    // Checks what a cell's editor holds as the column's formatter would; the error text of a
    // refused entry in `error`. Columns without a formatter accept anything.
    bool acceptsEntry(const QModelIndex &index, const QString &text, QString *error) const;
    // The drag types the table accepts in drops; none accepts no drop.
    void registerForDraggedTypes(const QStringList &types) { m_draggedTypes = types; }
    QStringList registeredDraggedTypes() const { return m_draggedTypes; }

    // Shows the model in `view` (owned by the caller): whole rows are selected, the view's
    // selection and the controller's follow each other, and drags move rows (copy with the
    // copy modifier).
    void attachView(QAbstractItemView *view);
    QAbstractItemView *view() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    Value storedValue(const QModelIndex &index) const;
    bool isEditable(const QModelIndex &index) const;
    bool dropTarget(const QMimeData *data, int row, const QModelIndex &parent, int &targetRow,
                    ArrayController::DropPosition &position) const;
    void observeRows(int first, int count);
    void forgetRows(int first, int count);
    void observeAllRows();
    void rowObjectChanged(const Observable *object);
    void selectionFromView();
    void selectionToView();

    ArrayControllerPtr m_controller;
    QList<ArrayControllerColumn> m_columns;
    QStringList m_draggedTypes;
    QPointer<QAbstractItemView> m_view;
    // The observed object of each row (null for rows that are not observable), kept alive.
    QList<Value> m_rowObjects;
    QHash<const Observable *, int> m_rowsPerObject;
    QHash<const Observable *, QList<int>> m_rowIndex;
    bool m_rowIndexValid = false;
    bool m_syncingSelection = false;
};
