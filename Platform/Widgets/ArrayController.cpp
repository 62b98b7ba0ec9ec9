#include "ArrayController.h"

#include "Platform/Dictionary.h"
#include "Platform/KeyPathObserver.h"
#include "Platform/Log.h"

#include <algorithm>

namespace {

const QString kSelectionPrefix = QStringLiteral("selection.");

const QStringList &selectionKeys()
{
    static const QStringList keys = {QStringLiteral("selectionIndexes"), QStringLiteral("selectionIndex"),
                                     QStringLiteral("selection"),        QStringLiteral("selectedObjects"),
                                     QStringLiteral("canRemove"),        QStringLiteral("canSelectNext"),
                                     QStringLiteral("canSelectPrevious")};
    return keys;
}

const QStringList &contentKeys()
{
    static const QStringList keys = {QStringLiteral("content"), QStringLiteral("arrangedObjects")};
    return keys;
}

ArrayPtr indexArray(const QList<int> &indexes)
{
    auto array = Array::create();
    for (int i : indexes)
        array->append(i);
    return array;
}

} // namespace

ArrayController::ArrayController()
    : m_selection(std::make_shared<ArrayControllerSelection>(this))
{}

ArrayController::~ArrayController()
{
    unbindContent();
    detachContent();
}

Value ArrayController::value(const QString &key) const
{
    if (key == QLatin1String("content"))
        return m_content ? Value(m_content) : Value();
    if (key == QLatin1String("arrangedObjects"))
        return arrangedObjects();
    if (key == QLatin1String("selection"))
        return selection();
    if (key == QLatin1String("selectedObjects"))
        return selectedObjects();
    if (key == QLatin1String("selectionIndex"))
        return selectionIndex();
    if (key == QLatin1String("selectionIndexes"))
        return indexArray(selectionIndexes());
    if (key == QLatin1String("canAdd") || key == QLatin1String("canInsert"))
        return true;
    if (key == QLatin1String("canRemove"))
        return canRemove();
    if (key == QLatin1String("canSelectNext"))
        return canSelectNext();
    if (key == QLatin1String("canSelectPrevious"))
        return canSelectPrevious();
    return {};
}

void ArrayController::setValue(const Value &value, const QString &key)
{
    if (key == QLatin1String("content")) {
        setContent(value.toArray());
    } else if (key == QLatin1String("selectionIndex")) {
        setSelectionIndex(value.isNull() ? -1 : int(value.toInt()));
    } else if (key == QLatin1String("selectionIndexes")) {
        IndexSet indexes;
        if (const ArrayPtr array = value.toArray())
            for (const Value &v : *array)
                indexes << int(v.toInt());
        setSelectionIndexes(indexes);
    } else if (key == QLatin1String("selectedObjects")) {
        setSelectedObjects(value.toArray());
    }
}

void ArrayController::setValueForKeyPath(const Value &value, const QString &keyPath)
{
    if (keyPath.startsWith(kSelectionPrefix)) {
        const QString rest = keyPath.mid(kSelectionPrefix.size());
        const QList<Value> objects = m_selection->objects();
        for (const Value &object : objects)
            if (Observable *observable = Observable::held(object))
                observable->setValueForKeyPath(value, rest);
        return;
    }
    if (!keyPath.contains(QLatin1Char('.'))) {
        setValue(value, keyPath);
        return;
    }
    Observable::setValueForKeyPath(value, keyPath);
}

void ArrayController::willChangeValueForKey(const QString &key)
{
    Q_UNUSED(key);
}

void ArrayController::changeSelectionKeys(const std::function<void()> &change)
{
    for (const QString &key : selectionKeys())
        willChangeValueForKey(key);
    change();
    for (const QString &key : selectionKeys())
        didChangeValueForKey(key);
    emit selectionChanged();
}

// Content

ArrayPtr ArrayController::arrangedObjects() const
{
    return m_content ? m_content : Array::create();
}

void ArrayController::setContent(const ArrayPtr &content)
{
    if (content == m_content)
        return;
    const QList<Value> selected = m_selection->objects();
    ++m_changingContent;
    emit contentAboutToBeReplaced();
    for (const QString &key : contentKeys())
        willChangeValueForKey(key);
    detachContent();
    m_content = content;
    attachContent();
    for (const QString &key : contentKeys())
        didChangeValueForKey(key);
    emit contentReplaced();
    --m_changingContent;
    IndexSet kept = ArrayControllerSelection::indexesOfObjects(selected, m_content);
    if (kept.isEmpty() && m_avoidsEmptySelection && count() > 0)
        kept = {0};
    applySelection(kept);
}

void ArrayController::bindContent(Observable *root, const QString &keyPath, std::shared_ptr<void> keepAlive)
{
    unbindContent();
    if (!root || keyPath.isEmpty())
        return;
    m_contentRoot = root;
    m_contentKeyPath = keyPath;
    m_contentKeepAlive = std::move(keepAlive);
    m_contentObserver = std::make_unique<KeyPathObserver>(
        root, keyPath, [this](const QString &) { contentBindingChanged(); });
    contentBindingChanged();
}

void ArrayController::unbindContent()
{
    m_contentObserver.reset();
    m_contentRoot = nullptr;
    m_contentKeyPath.clear();
    m_contentKeepAlive.reset();
}

bool ArrayController::followsSeveralRecords() const
{
    const auto *parent = dynamic_cast<const ArrayController *>(m_contentRoot);
    return parent && m_contentKeyPath.startsWith(kSelectionPrefix) && parent->selectionIndexes().size() != 1;
}

void ArrayController::contentBindingChanged()
{
    if (!m_contentRoot)
        return;
    // A list of the selected record shows for one record only: lists of several records
    // that happen to be equal are still each record's own.
    setContent(followsSeveralRecords() ? nullptr
                                       : m_contentRoot->valueForKeyPath(m_contentKeyPath).toArray());
}

void ArrayController::ensureContent()
{
    if (m_content)
        return;
    auto array = Array::create();
    if (m_contentRoot) {
        // A list shown for several selected records cannot be made here: each would get
        // the same new array.
        const auto *parent = dynamic_cast<const ArrayController *>(m_contentRoot);
        if (parent && m_contentKeyPath.startsWith(kSelectionPrefix) &&
            parent->selectionIndexes().size() != 1) {
            Log::write(QStringLiteral("Vantory: no single selected record holds the list %1; nothing added")
                           .arg(m_contentKeyPath));
            return;
        }
        m_contentRoot->setValueForKeyPath(array, m_contentKeyPath);
    }
    if (!m_content)
        setContent(array);
}

void ArrayController::attachContent()
{
    if (m_content)
        m_content->addObserver(this, [this](const Array::Change &change) { contentChanged(change); });
}

void ArrayController::detachContent()
{
    if (m_content)
        m_content->removeObserver(this);
}

void ArrayController::contentChanged(const Array::Change &change)
{
    using Kind = Array::Change::Kind;
    const IndexSet &current = m_editDepth > 0 ? m_pendingSelection : selectionIndexes();
    if (change.phase == Array::Change::Phase::Before) {
        ++m_changingContent;
        if (change.kind == Kind::Reset) {
            m_selectedBeforeReset.clear();
            for (int i : current)
                m_selectedBeforeReset << objectAt(i);
        }
        for (const QString &key : contentKeys())
            willChangeValueForKey(key);
        emit arrangedObjectsAboutToChange(change);
        return;
    }

    IndexSet indexes;
    if (change.kind == Kind::Reset) {
        indexes = ArrayControllerSelection::indexesOfObjects(m_selectedBeforeReset, m_content);
        m_selectedBeforeReset.clear();
        if (indexes.isEmpty() && m_avoidsEmptySelection && count() > 0)
            indexes << 0;
    } else {
        indexes = ArrayControllerSelection::indexesAfter(current, change, count(), m_avoidsEmptySelection);
    }
    emit arrangedObjectsChanged(change);
    for (const QString &key : contentKeys())
        didChangeValueForKey(key);
    --m_changingContent;
    if (m_editDepth > 0)
        m_pendingSelection = indexes;
    else
        applySelection(indexes);
}

void ArrayController::editContent(const std::function<void()> &edit, const std::optional<IndexSet> &selection)
{
    if (m_editDepth++ == 0)
        m_pendingSelection = selectionIndexes();
    ++m_changingContent;
    edit();
    --m_changingContent;
    if (--m_editDepth > 0)
        return;
    const IndexSet wanted = selection ? normalized(*selection) : m_pendingSelection;
    m_pendingSelection.clear();
    // The selected objects may have changed under the same indexes, so it is always told.
    applySelection(wanted);
}

// Selection

ArrayController::IndexSet ArrayController::normalized(const IndexSet &indexes) const
{
    return ArrayControllerSelection::normalized(indexes, count());
}

void ArrayController::applySelection(const IndexSet &indexes)
{
    if (m_editDepth > 0) {
        m_pendingSelection = indexes;
        return;
    }
    changeSelectionKeys([&] { m_selection->select(indexes, m_content); });
}

bool ArrayController::setSelectionIndexes(const IndexSet &indexes)
{
    const IndexSet wanted = normalized(indexes);
    if (wanted == selectionIndexes())
        return false;
    applySelection(wanted);
    return true;
}

bool ArrayController::setSelectionIndex(int index)
{
    return setSelectionIndexes(index >= 0 ? IndexSet{index} : IndexSet{});
}

ArrayPtr ArrayController::selectedObjects() const
{
    return Array::fromList(m_selection->objects());
}

bool ArrayController::setSelectedObjects(const ArrayPtr &objects)
{
    return setSelectionIndexes(
        objects ? ArrayControllerSelection::indexesOfObjects(objects->items(), m_content) : IndexSet{});
}

ObjectPtr ArrayController::selection() const
{
    return m_selection;
}

bool ArrayController::canSelectNext() const
{
    return !selectionIndexes().isEmpty() && selectionIndexes().last() < count() - 1;
}

bool ArrayController::canSelectPrevious() const
{
    return !selectionIndexes().isEmpty() && selectionIndexes().first() > 0;
}

void ArrayController::selectNext()
{
    if (canSelectNext())
        setSelectionIndexes({selectionIndexes().last() + 1});
}

void ArrayController::selectPrevious()
{
    if (canSelectPrevious())
        setSelectionIndexes({selectionIndexes().first() - 1});
}

// Editing

Value ArrayController::newObject() const
{
    return m_objectFactory ? m_objectFactory() : Value(Dictionary::create());
}

void ArrayController::add()
{
    addObject(newObject());
}

void ArrayController::addObject(const Value &object)
{
    insertObject(object, count());
}

void ArrayController::insert()
{
    insertObject(newObject(), selectionIndexes().isEmpty() ? count() : selectionIndexes().first());
}

void ArrayController::insertObject(const Value &object, int index)
{
    insertObjects({object}, index);
}

void ArrayController::insertObjects(const QList<Value> &objects, int index)
{
    if (objects.isEmpty())
        return;
    ensureContent();
    if (!m_content)
        return;
    index = std::clamp(index, 0, count());
    std::optional<IndexSet> inserted;
    if (m_selectsInsertedObjects) {
        inserted = IndexSet();
        for (int i = 0; i < objects.size(); ++i)
            *inserted << index + i;
    }
    editContent([&] { m_content->insertItems(index, objects); }, inserted);
}

void ArrayController::remove()
{
    removeObjectsAtArrangedObjectIndexes(selectionIndexes());
}

void ArrayController::removeObject(const Value &object)
{
    if (!m_content)
        return;
    int index = m_content->indexOfSame(object);
    if (index < 0)
        index = m_content->indexOf(object);
    removeObjectAtArrangedObjectIndex(index);
}

void ArrayController::removeObjectAtArrangedObjectIndex(int index)
{
    if (m_content && index >= 0 && index < count())
        removeObjectsAtArrangedObjectIndexes({index});
}

void ArrayController::removeObjectsAtArrangedObjectIndexes(const IndexSet &indexes)
{
    const IndexSet rows = normalized(indexes);
    if (rows.isEmpty())
        return;
    editContent([&] {
        // From the last run up, so the earlier rows keep their numbers.
        qsizetype end = rows.size();
        while (end > 0) {
            qsizetype start = end - 1;
            while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
                --start;
            m_content->removeItems(rows.at(start), int(end - start));
            end = start;
        }
    });
}

bool ArrayController::setValueForArrangedObject(int row, const Value &value, const QString &keyPath)
{
    if (row < 0 || row >= count())
        return false;
    if (keyPath.isEmpty()) {
        m_content->replace(row, value);
        return true;
    }
    Observable *observable = Observable::held(objectAt(row));
    if (!observable)
        return false;
    observable->setValueForKeyPath(value, keyPath);
    return true;
}

// Table hooks: no drags by default.

QMimeData *ArrayController::writeRows(const ArrayControllerModel &table, const QList<int> &rows)
{
    Q_UNUSED(table);
    Q_UNUSED(rows);
    return nullptr;
}

Qt::DropAction ArrayController::validateDrop(const ArrayControllerModel &table, const QMimeData *data,
                                             Qt::DropAction sourceOperation, int &row, DropPosition &position)
{
    Q_UNUSED(table);
    Q_UNUSED(data);
    Q_UNUSED(sourceOperation);
    Q_UNUSED(row);
    Q_UNUSED(position);
    return Qt::IgnoreAction;
}

bool ArrayController::acceptDrop(const ArrayControllerModel &table, const QMimeData *data,
                                 Qt::DropAction sourceOperation, int row, DropPosition position)
{
    Q_UNUSED(table);
    Q_UNUSED(data);
    Q_UNUSED(sourceOperation);
    Q_UNUSED(row);
    Q_UNUSED(position);
    return false;
}

QVariant ArrayController::dataCellForTableColumn(const ArrayControllerModel &table, int column, int row,
                                                 int role) const
{
    Q_UNUSED(table);
    Q_UNUSED(column);
    Q_UNUSED(row);
    Q_UNUSED(role);
    return {};
}
