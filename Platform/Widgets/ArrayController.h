#pragma once
// The array controller behind an editable list: its content (an observable array shared with
// the model), the arranged objects, the selection indexes and a `selection` object that
// answers "selection.key" paths for bindings; add, insert and remove keep a sensible
// selection. ArrayControllerModel shows a controller in a Qt item view, one column per
// record key, with the controller's drag and drop.

#include "Platform/Array.h"
#include "Platform/Object.h"
#include "Platform/ValueTransformer.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class ArrayControllerModel;
class ArrayControllerSelection;
class KeyPathObserver;
class QAbstractItemView;
class QMimeData;

// Shared ownership only (std::make_shared): never give a controller a QObject parent.
class ArrayController : public QObject, public Object {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("NSArrayController");
    // Row numbers in ascending order, each once.
    using IndexSet = QList<int>;
    using ObjectFactory = std::function<Value()>;
    enum class DropPosition { On, Above };

    ArrayController();
    ~ArrayController() override;

    QString className() const override { return ClassName; }
    // "content", "arrangedObjects", "selection", "selectedObjects", "selectionIndex" (-1 for
    // none), "selectionIndexes", "canAdd", "canInsert", "canRemove", "canSelectNext",
    // "canSelectPrevious"; the writable ones are "content", "selectionIndex",
    // "selectionIndexes" and "selectedObjects".
    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;
    // "selection.key" (deeper paths too) writes to every selected object.
    void setValueForKeyPath(const Value &value, const QString &keyPath) override;

    // Called before each of the controller's observable keys changes; its observers hear of
    // the change afterwards.
    virtual void willChangeValueForKey(const QString &key);

    // Content. Null content shows as an empty list; adding to it makes a new array.
    ArrayPtr content() const { return m_content; }
    void setContent(const ArrayPtr &content);
    // The content follows `keyPath` below `root` ("selection.versions" of another controller,
    // "products" of the plug-in); an array made by an addition is stored back there.
    // A raw root must outlive the binding (or be kept by keepAlive); a shared one is kept.
    void bindContent(Observable *root, const QString &keyPath, std::shared_ptr<void> keepAlive = {});
    void bindContent(const std::shared_ptr<Observable> &root, const QString &keyPath)
    {
        bindContent(root.get(), keyPath, root);
    }
    void unbindContent();
    ArrayPtr arrangedObjects() const;
    int count() const { return m_content ? m_content->count() : 0; }
    Value objectAt(int index) const { return m_content ? m_content->at(index) : Value(); }

    // Selection. Out-of-range indexes are dropped. Answers whether the selection changed.
    IndexSet selectionIndexes() const { return m_selection; }
    virtual bool setSelectionIndexes(const IndexSet &indexes);
    int selectionIndex() const { return m_selection.isEmpty() ? -1 : m_selection.first(); }
    virtual bool setSelectionIndex(int index);
    ArrayPtr selectedObjects() const;
    bool setSelectedObjects(const ArrayPtr &objects);
    // The object behind "selection": its values are the selected object's (the common value
    // of several selected objects, null when they differ or nothing is selected).
    ObjectPtr selection() const;
    bool canRemove() const { return !m_selection.isEmpty(); }
    bool canSelectNext() const;
    bool canSelectPrevious() const;
    void selectNext();
    void selectPrevious();
    // With content set or rows removed, keeps something selected when there are rows.
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool avoid) { m_avoidsEmptySelection = avoid; }
    bool selectsInsertedObjects() const { return m_selectsInsertedObjects; }
    void setSelectsInsertedObjects(bool select) { m_selectsInsertedObjects = select; }

    // Editing. add() and insert() use the object factory (default: a new empty dictionary).
    void setObjectFactory(ObjectFactory factory) { m_objectFactory = std::move(factory); }
    Value newObject() const;
    virtual void add();
    virtual void addObject(const Value &object);
    virtual void insert();
    void insertObject(const Value &object, int index);
    virtual void remove();
    // Removes the object itself (by identity; an equal object when it is not in the list).
    virtual void removeObject(const Value &object);
    void removeObjectAtArrangedObjectIndex(int index);
    void removeObjectsAtArrangedObjectIndexes(const IndexSet &indexes);

    // A table's edit of one row; answers whether it was stored.
    virtual bool setValueForArrangedObject(int row, const Value &value, const QString &keyPath);

    // The table data source and delegate, for the tables that show this controller. The
    // defaults start no drag and refuse every drop.
    virtual QMimeData *writeRows(const ArrayControllerModel &table, const QList<int> &rows);
    // The drop operation (none refuses); may move the drop to another row and position.
    virtual Qt::DropAction validateDrop(const ArrayControllerModel &table, const QMimeData *data,
                                        Qt::DropAction sourceOperation, int &row, DropPosition &position);
    virtual bool acceptDrop(const ArrayControllerModel &table, const QMimeData *data,
                            Qt::DropAction sourceOperation, int row, DropPosition position);
    // Cell data the controller adds to a table's own (a colour, a font); invalid for none.
    virtual QVariant dataCellForTableColumn(const ArrayControllerModel &table, int column, int row,
                                            int role) const;

    // True while the content changes row by row (views ignore their own selection updates then).
    bool isChangingContent() const { return m_changingContent > 0; }

signals:
    void contentAboutToBeReplaced();
    void contentReplaced();
    void arrangedObjectsAboutToChange(const Array::Change &change);
    void arrangedObjectsChanged(const Array::Change &change);
    void selectionChanged();

protected:
    // Tells the observers of every selection key, around `change`.
    void changeSelectionKeys(const std::function<void()> &change);

private:
    void attachContent();
    void detachContent();
    void contentChanged(const Array::Change &change);
    void contentBindingChanged();
    void ensureContent();
    IndexSet normalized(const IndexSet &indexes) const;
    void applySelection(const IndexSet &indexes);
    IndexSet indexesOfObjects(const QList<Value> &objects) const;

    ArrayPtr m_content;
    IndexSet m_selection;
    std::shared_ptr<ArrayControllerSelection> m_selectionObject;
    ObjectFactory m_objectFactory;
    bool m_avoidsEmptySelection = true;
    bool m_selectsInsertedObjects = true;
    int m_changingContent = 0;
    QList<Value> m_selectedBeforeReset;
    // Content binding.
    Observable *m_contentRoot = nullptr;
    QString m_contentKeyPath;
    std::shared_ptr<void> m_contentKeepAlive;
    std::unique_ptr<KeyPathObserver> m_contentObserver;
};

using ArrayControllerPtr = std::shared_ptr<ArrayController>;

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

    QString identifier; // "productName"
    QString keyPath;    // below each row's object ("name"); empty for the object itself
    QString title;      // header text
    bool checkBox = false;
    bool editable = true;
    ValueTransformerPtr transformer; // stored value to shown value (reversed on edit if it can)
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
    bool m_syncingSelection = false;
};
