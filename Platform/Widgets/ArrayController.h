#pragma once
// The array controller behind an editable list: its content (an observable array shared with
// the model), the arranged objects, the selection (ArrayControllerSelection, which also
// answers "selection.key" paths for bindings) and add, insert and remove. An edit of many
// rows is one change of the list and one update of the selection. ArrayControllerModel
// shows a controller in a Qt item view.

#include "ArrayControllerSelection.h"

#include "Platform/Array.h"
#include "Platform/Object.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class ArrayControllerModel;
class KeyPathObserver;
class QMimeData;

// Shared ownership only (std::make_shared): never give a controller a QObject parent.
class ArrayController : public QObject, public Object {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("NSArrayController");
    using IndexSet = ArrayControllerSelection::IndexSet;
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
    // "products" of the plug-in); an array made by an addition is stored back there. A list of
    // another controller's selection is empty unless exactly one record is selected.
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
    const IndexSet &selectionIndexes() const { return m_selection->indexes(); }
    virtual bool setSelectionIndexes(const IndexSet &indexes);
    int selectionIndex() const { return selectionIndexes().isEmpty() ? -1 : selectionIndexes().first(); }
    virtual bool setSelectionIndex(int index);
    ArrayPtr selectedObjects() const;
    bool setSelectedObjects(const ArrayPtr &objects);
    // The object behind "selection".
    ObjectPtr selection() const;
    bool canRemove() const { return !selectionIndexes().isEmpty(); }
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
    // The objects, in order, from `index` on: one insertion, selected when the controller
    // selects inserted objects.
    void insertObjects(const QList<Value> &objects, int index);
    virtual void remove();
    // Removes the object itself (by identity; an equal object when it is not in the list).
    virtual void removeObject(const Value &object);
    void removeObjectAtArrangedObjectIndex(int index);
    // One removal per run of adjacent rows, one update of the selection.
    void removeObjectsAtArrangedObjectIndexes(const IndexSet &indexes);
    // Runs `edit`, which changes the content, as one edit: the selection follows the rows
    // through it and is updated once at its end, or becomes `selection` when given.
    void editContent(const std::function<void()> &edit, const std::optional<IndexSet> &selection = {});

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

    // True while the content changes (views ignore their own selection updates then).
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
    // The content follows the selection of another controller, which holds none or several.
    bool followsSeveralRecords() const;
    void ensureContent();
    IndexSet normalized(const IndexSet &indexes) const;
    void applySelection(const IndexSet &indexes);

    ArrayPtr m_content;
    std::shared_ptr<ArrayControllerSelection> m_selection;
    ObjectFactory m_objectFactory;
    bool m_avoidsEmptySelection = true;
    bool m_selectsInsertedObjects = true;
    int m_changingContent = 0;
    // An edit of several changes: the selection it carries along, applied at its end.
    int m_editDepth = 0;
    IndexSet m_pendingSelection;
    QList<Value> m_selectedBeforeReset;
    // Content binding.
    Observable *m_contentRoot = nullptr;
    QString m_contentKeyPath;
    std::shared_ptr<void> m_contentKeepAlive;
    std::unique_ptr<KeyPathObserver> m_contentObserver;
};

using ArrayControllerPtr = std::shared_ptr<ArrayController>;
