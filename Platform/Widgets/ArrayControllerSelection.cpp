/*
 * Stands in for the selected objects as one object and works out which rows stay selected when the
 * content changes. Reading a key through value() also observes it on the selected objects, and
 * m_keys remembers such keys so that select() can observe them on the next selection. Writes go
 * back through the controller. The static index functions keep no state and return normalised
 * sets.
 */
#include "ArrayControllerSelection.h"

#include "ArrayController.h"

#include <QHash>

#include <algorithm>

ArrayControllerSelection::ArrayControllerSelection(ArrayController *controller)
    : m_controller(controller)
{}

ArrayControllerSelection::~ArrayControllerSelection()
{
    detach();
}

// The key is registered before the empty check, so one first read with nothing selected is
// observed once something is. "Ann" and "Ann" give "Ann"; "Ann" and "Bob" give a null value.
Value ArrayControllerSelection::value(const QString &key) const
{
    forward(key);
    if (m_objects.isEmpty())
        return {};
    const Value first = valueOf(m_objects.first(), key);
    for (qsizetype i = 1; i < m_objects.size(); ++i)
        if (valueOf(m_objects.at(i), key) != first)
            return {};
    return first;
}

void ArrayControllerSelection::setValue(const Value &value, const QString &key)
{
    if (m_controller)
        m_controller->setValueForKeyPath(value, QStringLiteral("selection.") + key);
}

void ArrayControllerSelection::select(const IndexSet &indexes, const ArrayPtr &content)
{
    // Observers must come off while m_objects still lists the old objects.
    detach();
    m_indexes = indexes;
    m_objects.clear();
    m_objects.reserve(indexes.size());
    for (int i : indexes)
        m_objects << (content ? content->at(i) : Value());
    // forward() returns early for known keys, so the set is copied and emptied first; otherwise
    // the new objects would go unobserved.
    const QSet<QString> keys = m_keys;
    m_keys.clear();
    for (const QString &key : keys)
        forward(key);
}

Value ArrayControllerSelection::valueOf(const Value &object, const QString &key)
{
    const Observable *observable = Observable::held(object);
    return observable ? observable->value(key) : Value();
}

// Every key read through the selection is observed on the selected objects, so key-path
// observers of "selection.key" hear of edits made anywhere.
void ArrayControllerSelection::forward(const QString &key) const
{
    if (m_keys.contains(key))
        return;
    m_keys.insert(key);
    // A const read has to register a callback that later calls a non-const method, hence the cast.
    auto *self = const_cast<ArrayControllerSelection *>(this);
    for (const Value &object : m_objects)
        if (Observable *observable = Observable::held(object))
            observable->addObserver(self, key,
                                    [self](const QString &changed) { self->didChangeValueForKey(changed); });
}

void ArrayControllerSelection::detach()
{
    for (const Value &object : std::as_const(m_objects))
        if (Observable *observable = Observable::held(object))
            observable->removeObserver(this);
}

// With count 5, {4, 2, 2, -1, 5} becomes {2, 4}. Sorting comes before std::unique, which merges
// neighbours alone.
ArrayControllerSelection::IndexSet ArrayControllerSelection::normalized(const IndexSet &indexes, int count)
{
    IndexSet result;
    result.reserve(indexes.size());
    for (int i : indexes)
        if (i >= 0 && i < count)
            result << i;
    if (!std::is_sorted(result.cbegin(), result.cend()))
        std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

ArrayControllerSelection::IndexSet ArrayControllerSelection::indexesAfter(const IndexSet &indexes,
                                                                          const Array::Change &change,
                                                                          int count, bool avoidsEmpty)
{
    using Kind = Array::Change::Kind;
    IndexSet result;
    switch (change.kind) {
    case Kind::Insert:
        // Inserting 3 rows at 2 turns {1, 2} into {1, 5}: a row at the insertion point moves down.
        for (int i : indexes)
            result << (i >= change.index ? i + change.count : i);
        break;
    case Kind::Remove:
        // Removing 2 rows at 2 turns {1, 2, 5} into {1, 3}. If {2, 3} are the last of 4 rows and
        // avoidsEmpty is set, 2 rows remain and min(2, 1) selects row 1.
        for (int i : indexes) {
            if (i >= change.index + change.count)
                result << i - change.count;
            else if (i < change.index)
                result << i;
        }
        // Removing the selected rows selects the row that took their place.
        if (result.isEmpty() && !indexes.isEmpty() && avoidsEmpty && count > 0)
            result << std::min(change.index, count - 1);
        break;
    case Kind::Replace:
    case Kind::Reset:
        // Row numbers stay put; those past the new count drop out in normalized().
        result = indexes;
        break;
    }
    return normalized(result, count);
}

ArrayControllerSelection::IndexSet ArrayControllerSelection::indexesOfObjects(const QList<Value> &objects,
                                                                              const ArrayPtr &content)
{
    IndexSet indexes;
    if (!content || objects.isEmpty())
        return indexes;
    // Records and objects are found by identity through one index of the content.
    QHash<const Observable *, int> rows;
    // Walks backwards so that a record standing in several rows ends with its first row, as later
    // inserts overwrite earlier ones.
    for (int i = content->count() - 1; i >= 0; --i)
        if (const Observable *observable = Observable::held(content->at(i)))
            rows.insert(observable, i);
    for (const Value &object : objects) {
        if (const Observable *observable = Observable::held(object)) {
            const auto it = rows.constFind(observable);
            if (it != rows.cend())
                indexes << *it;
        } else if (const int i = content->indexOfSame(object); i >= 0) {
            indexes << i;
        }
    }
    return normalized(indexes, content->count());
}
