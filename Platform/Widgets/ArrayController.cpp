#include "ArrayController.h"

#include "Binding.h"
#include "Platform/Dictionary.h"
#include "Platform/KeyPathObserver.h"
#include "Platform/Log.h"

#include <QAbstractItemView>
#include <QColor>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSet>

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

QVariant variantForCell(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return {};
    case Value::Type::Bool:
        return value.toBool();
    case Value::Type::Integer:
        return qlonglong(value.toInt());
    case Value::Type::Double:
        return value.toDouble();
    case Value::Type::Date:
        return value.toDate();
    case Value::Type::Array:
        return value.toStringList().join(QStringLiteral(", "));
    default:
        return value.toString();
    }
}

} // namespace

// The object behind "selection". It answers for the selected objects and passes on the
// changes of every key read through it, so key-path observers of "selection.key" hear of
// edits made anywhere; writes go back through the controller, which sees every edit.
class ArrayControllerSelection final : public Object {
public:
    explicit ArrayControllerSelection(ArrayController *controller)
        : m_controller(controller)
    {}
    ~ArrayControllerSelection() override { detach(); }

    QString className() const override { return QStringLiteral("NSControllerSelectionProxy"); }

    Value value(const QString &key) const override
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

    void setValue(const Value &value, const QString &key) override
    {
        if (m_controller)
            m_controller->setValueForKeyPath(value, kSelectionPrefix + key);
    }

    void setObjects(const QList<Value> &objects)
    {
        detach();
        m_objects = objects;
        const QSet<QString> keys = m_keys;
        m_keys.clear();
        for (const QString &key : keys)
            forward(key);
    }

private:
    static Value valueOf(const Value &object, const QString &key)
    {
        const Observable *observable = Observable::held(object);
        return observable ? observable->value(key) : Value();
    }

    void forward(const QString &key) const
    {
        if (m_keys.contains(key))
            return;
        m_keys.insert(key);
        auto *self = const_cast<ArrayControllerSelection *>(this);
        for (const Value &object : m_objects)
            if (Observable *observable = Observable::held(object))
                observable->addObserver(
                    self, key, [self](const QString &changed) { self->didChangeValueForKey(changed); });
    }

    void detach()
    {
        for (const Value &object : m_objects)
            if (Observable *observable = Observable::held(object))
                observable->removeObserver(this);
    }

    QPointer<ArrayController> m_controller;
    QList<Value> m_objects;
    mutable QSet<QString> m_keys;
};

// ---------------------------------------------------------------------------------------------
// ArrayController

ArrayController::ArrayController()
    : m_selectionObject(std::make_shared<ArrayControllerSelection>(this))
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
        return indexArray(m_selection);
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
        const ArrayPtr objects = selectedObjects();
        for (const Value &object : *objects)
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
    const QList<Value> selected = selectedObjects()->items();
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
    IndexSet kept = indexesOfObjects(selected);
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

void ArrayController::contentBindingChanged()
{
    if (m_contentRoot)
        setContent(m_contentRoot->valueForKeyPath(m_contentKeyPath).toArray());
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
        if (parent && m_contentKeyPath.startsWith(kSelectionPrefix) && parent->m_selection.size() != 1) {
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
    if (change.phase == Array::Change::Phase::Before) {
        ++m_changingContent;
        if (change.kind == Kind::Reset)
            m_selectedBeforeReset = selectedObjects()->items();
        for (const QString &key : contentKeys())
            willChangeValueForKey(key);
        emit arrangedObjectsAboutToChange(change);
        return;
    }

    IndexSet indexes;
    switch (change.kind) {
    case Kind::Insert:
        for (int i : std::as_const(m_selection))
            indexes << (i >= change.index ? i + change.count : i);
        break;
    case Kind::Remove:
        for (int i : std::as_const(m_selection)) {
            if (i >= change.index + change.count)
                indexes << i - change.count;
            else if (i < change.index)
                indexes << i;
        }
        // Removing the selected rows selects the row that took their place.
        if (indexes.isEmpty() && !m_selection.isEmpty() && m_avoidsEmptySelection && count() > 0)
            indexes << std::min(change.index, count() - 1);
        break;
    case Kind::Replace:
        indexes = m_selection;
        break;
    case Kind::Reset:
        indexes = indexesOfObjects(m_selectedBeforeReset);
        m_selectedBeforeReset.clear();
        if (indexes.isEmpty() && m_avoidsEmptySelection && count() > 0)
            indexes << 0;
        break;
    }
    emit arrangedObjectsChanged(change);
    for (const QString &key : contentKeys())
        didChangeValueForKey(key);
    --m_changingContent;
    applySelection(normalized(indexes));
}

// Selection

ArrayController::IndexSet ArrayController::normalized(const IndexSet &indexes) const
{
    IndexSet result;
    for (int i : indexes)
        if (i >= 0 && i < count())
            result << i;
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

ArrayController::IndexSet ArrayController::indexesOfObjects(const QList<Value> &objects) const
{
    IndexSet indexes;
    if (!m_content)
        return indexes;
    for (const Value &object : objects) {
        const int i = m_content->indexOfSame(object);
        if (i >= 0)
            indexes << i;
    }
    return normalized(indexes);
}

void ArrayController::applySelection(const IndexSet &indexes)
{
    changeSelectionKeys([&] {
        m_selection = indexes;
        m_selectionObject->setObjects(selectedObjects()->items());
    });
}

bool ArrayController::setSelectionIndexes(const IndexSet &indexes)
{
    const IndexSet wanted = normalized(indexes);
    if (wanted == m_selection)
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
    auto objects = Array::create();
    for (int i : m_selection)
        objects->append(objectAt(i));
    return objects;
}

bool ArrayController::setSelectedObjects(const ArrayPtr &objects)
{
    return setSelectionIndexes(objects ? indexesOfObjects(objects->items()) : IndexSet{});
}

ObjectPtr ArrayController::selection() const
{
    return m_selectionObject;
}

bool ArrayController::canSelectNext() const
{
    return !m_selection.isEmpty() && m_selection.last() < count() - 1;
}

bool ArrayController::canSelectPrevious() const
{
    return !m_selection.isEmpty() && m_selection.first() > 0;
}

void ArrayController::selectNext()
{
    if (canSelectNext())
        setSelectionIndexes({m_selection.last() + 1});
}

void ArrayController::selectPrevious()
{
    if (canSelectPrevious())
        setSelectionIndexes({m_selection.first() - 1});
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
    insertObject(newObject(), m_selection.isEmpty() ? count() : m_selection.first());
}

void ArrayController::insertObject(const Value &object, int index)
{
    ensureContent();
    if (!m_content)
        return;
    index = std::clamp(index, 0, count());
    m_content->insert(index, object);
    if (m_selectsInsertedObjects)
        applySelection({index});
}

void ArrayController::remove()
{
    removeObjectsAtArrangedObjectIndexes(m_selection);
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
    if (m_content)
        m_content->removeAt(index);
}

void ArrayController::removeObjectsAtArrangedObjectIndexes(const IndexSet &indexes)
{
    const IndexSet rows = normalized(indexes);
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        removeObjectAtArrangedObjectIndex(*it);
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

// ---------------------------------------------------------------------------------------------
// ArrayControllerModel

ArrayControllerModel::ArrayControllerModel(ArrayControllerPtr controller,
                                           QList<ArrayControllerColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_controller(std::move(controller))
    , m_columns(std::move(columns))
{
    Q_ASSERT(m_controller);
    ArrayController *c = m_controller.get();
    connect(c, &ArrayController::contentAboutToBeReplaced, this, [this] {
        beginResetModel();
        forgetRows(0, int(m_rowObjects.size()));
    });
    connect(c, &ArrayController::contentReplaced, this, [this] {
        observeAllRows();
        endResetModel();
    });
    connect(c, &ArrayController::arrangedObjectsAboutToChange, this, [this](const Array::Change &change) {
        using Kind = Array::Change::Kind;
        switch (change.kind) {
        case Kind::Insert:
            beginInsertRows({}, change.index, change.index + change.count - 1);
            break;
        case Kind::Remove:
            forgetRows(change.index, change.count);
            beginRemoveRows({}, change.index, change.index + change.count - 1);
            break;
        case Kind::Replace:
            break;
        case Kind::Reset:
            beginResetModel();
            forgetRows(0, int(m_rowObjects.size()));
            break;
        }
    });
    connect(c, &ArrayController::arrangedObjectsChanged, this, [this](const Array::Change &change) {
        using Kind = Array::Change::Kind;
        switch (change.kind) {
        case Kind::Insert:
            observeRows(change.index, change.count);
            endInsertRows();
            break;
        case Kind::Remove:
            endRemoveRows();
            break;
        case Kind::Replace:
            forgetRows(change.index, change.count);
            observeRows(change.index, change.count);
            if (!m_columns.isEmpty())
                emit dataChanged(index(change.index, 0),
                                 index(change.index + change.count - 1, int(m_columns.size()) - 1));
            break;
        case Kind::Reset:
            observeAllRows();
            endResetModel();
            break;
        }
    });
    connect(c, &ArrayController::selectionChanged, this, [this] { selectionToView(); });
    observeAllRows();
}

ArrayControllerModel::~ArrayControllerModel()
{
    forgetRows(0, int(m_rowObjects.size()));
}

int ArrayControllerModel::columnForIdentifier(const QString &identifier) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).identifier == identifier)
            return int(i);
    return -1;
}

void ArrayControllerModel::observeAllRows()
{
    forgetRows(0, int(m_rowObjects.size()));
    observeRows(0, m_controller->count());
}

void ArrayControllerModel::observeRows(int first, int count)
{
    QSet<QString> keys;
    for (const ArrayControllerColumn &column : std::as_const(m_columns))
        if (!column.keyPath.isEmpty())
            keys.insert(column.keyPath.section(QLatin1Char('.'), 0, 0));
    for (int i = first; i < first + count; ++i) {
        const Value object = m_controller->objectAt(i);
        m_rowObjects.insert(i, object);
        Observable *observable = Observable::held(object);
        // The same record may stand in two rows; it is observed once.
        if (!observable || m_rowsPerObject[observable]++ > 0)
            continue;
        for (const QString &key : std::as_const(keys))
            observable->addObserver(this, key,
                                    [this, observable](const QString &) { rowObjectChanged(observable); });
    }
}

void ArrayControllerModel::forgetRows(int first, int count)
{
    count = std::min(count, int(m_rowObjects.size()) - first);
    if (first < 0 || count <= 0)
        return;
    const QList<Value> removed = m_rowObjects.mid(first, count);
    m_rowObjects.remove(first, count);
    for (const Value &object : removed) {
        Observable *observable = Observable::held(object);
        if (observable && --m_rowsPerObject[observable] <= 0) {
            m_rowsPerObject.remove(observable);
            observable->removeObserver(this);
        }
    }
}

void ArrayControllerModel::rowObjectChanged(const Observable *object)
{
    if (m_columns.isEmpty())
        return;
    for (qsizetype i = 0; i < m_rowObjects.size(); ++i)
        if (Observable::held(m_rowObjects.at(i)) == object)
            emit dataChanged(index(int(i), 0), index(int(i), int(m_columns.size()) - 1));
}

int ArrayControllerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_controller->count();
}

int ArrayControllerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ArrayControllerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant extra = m_controller->dataCellForTableColumn(*this, index.column(), index.row(), role);
    if (extra.isValid())
        return extra;
    const ArrayControllerColumn &column = m_columns.at(index.column());
    const Value object = m_controller->objectAt(index.row());
    Value value = object;
    if (!column.keyPath.isEmpty()) {
        const Observable *observable = Observable::held(object);
        value = observable ? observable->valueForKeyPath(column.keyPath) : Value();
    }
    if (column.checkBox) {
        if (role != Qt::CheckStateRole)
            return {};
        const qint64 state = value.toInt();
        return int(state == 1 ? Qt::Checked : state == -1 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (column.transformer) {
        try {
            value = column.transformer->transformedValue(value);
        } catch (const InternalInconsistencyException &error) {
            Log::write(error.reason());
            return {};
        }
    }
    return variantForCell(value);
}

bool ArrayControllerModel::setData(const QModelIndex &index, const QVariant &variant, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const ArrayControllerColumn &column = m_columns.at(index.column());
    if (!column.editable)
        return false;
    Value value;
    if (column.checkBox) {
        if (role != Qt::CheckStateRole)
            return false;
        const int state = variant.toInt();
        if (state != Qt::Checked && state != Qt::Unchecked)
            return false;
        // Keep the stored kind: export states are numbers, option sets' flags booleans.
        const Observable *observable = Observable::held(m_controller->objectAt(index.row()));
        const bool wasBool =
            observable && observable->valueForKeyPath(column.keyPath).type() == Value::Type::Bool;
        value = wasBool ? Value(state == Qt::Checked) : Value(state == Qt::Checked ? 1 : 0);
    } else {
        if (role != Qt::EditRole)
            return false;
        value = BindingConversion::fromVariant(variant);
        if (column.transformer) {
            if (!column.transformer->allowsReverseTransformation())
                return false;
            try {
                value = column.transformer->reverseTransformedValue(value);
            } catch (const InternalInconsistencyException &error) {
                Log::write(error.reason());
                return false;
            }
        }
    }
    if (!m_controller->setValueForArrangedObject(index.row(), value, column.keyPath))
        return false;
    emit dataChanged(index, index);
    return true;
}

bool ArrayControllerModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    // A view clears the cells of rows it believes were moved away; records are never
    // cleared that way.
    if (std::all_of(roles.cbegin(), roles.cend(), [](const QVariant &v) { return !v.isValid(); }))
        return false;
    return QAbstractTableModel::setItemData(index, roles);
}

QVariant ArrayControllerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ArrayControllerModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_draggedTypes.isEmpty() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    const ArrayControllerColumn &column = m_columns.at(index.column());
    if (column.editable && column.checkBox)
        flags |= Qt::ItemIsUserCheckable;
    else if (column.editable && (!column.transformer || column.transformer->allowsReverseTransformation()))
        flags |= Qt::ItemIsEditable;
    // Rows take no drop on themselves: drops land between rows.
    return flags;
}

QStringList ArrayControllerModel::mimeTypes() const
{
    return m_draggedTypes;
}

QMimeData *ArrayControllerModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows << index.row();
    if (rows.isEmpty())
        return nullptr;
    return m_controller->writeRows(*this, rows);
}

bool ArrayControllerModel::dropTarget(const QMimeData *data, int row, const QModelIndex &parent,
                                      int &targetRow, ArrayController::DropPosition &position) const
{
    if (!data || m_draggedTypes.isEmpty())
        return false;
    const QStringList formats = data->formats();
    if (std::none_of(m_draggedTypes.cbegin(), m_draggedTypes.cend(),
                     [&](const QString &type) { return formats.contains(type); }))
        return false;
    if (parent.isValid()) {
        targetRow = parent.row();
        position = ArrayController::DropPosition::On;
    } else {
        targetRow = row < 0 ? rowCount() : std::min(row, rowCount());
        position = ArrayController::DropPosition::Above;
    }
    return true;
}

bool ArrayControllerModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                           const QModelIndex &parent) const
{
    Q_UNUSED(column);
    int target = 0;
    ArrayController::DropPosition position = ArrayController::DropPosition::Above;
    if (!dropTarget(data, row, parent, target, position))
        return false;
    return m_controller->validateDrop(*this, data, action, target, position) != Qt::IgnoreAction;
}

bool ArrayControllerModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                        const QModelIndex &parent)
{
    Q_UNUSED(column);
    int target = 0;
    ArrayController::DropPosition position = ArrayController::DropPosition::Above;
    if (!dropTarget(data, row, parent, target, position))
        return false;
    if (m_controller->validateDrop(*this, data, action, target, position) == Qt::IgnoreAction)
        return false;
    return m_controller->acceptDrop(*this, data, action, target, position);
}

Qt::DropActions ArrayControllerModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ArrayControllerModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

void ArrayControllerModel::attachView(QAbstractItemView *view)
{
    if (!view)
        return;
    m_view = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    // With overwrite on, a view clears the cells of moved rows and drops onto rows.
    view->setDragDropOverwriteMode(false);
    view->setDragDropMode(QAbstractItemView::DragDrop);
    view->setDefaultDropAction(Qt::MoveAction);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionFromView(); });
    selectionToView();
}

QAbstractItemView *ArrayControllerModel::view() const
{
    return m_view;
}

void ArrayControllerModel::selectionFromView()
{
    if (m_syncingSelection || m_controller->isChangingContent() || !m_view || !m_view->selectionModel())
        return;
    QList<int> rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows << index.row();
    m_syncingSelection = true;
    m_controller->setSelectionIndexes(rows);
    m_syncingSelection = false;
}

void ArrayControllerModel::selectionToView()
{
    if (m_syncingSelection || !m_view || m_view->model() != this || !m_view->selectionModel())
        return;
    QItemSelection selection;
    const int lastColumn = std::max(0, columnCount() - 1);
    for (int row : m_controller->selectionIndexes())
        selection.select(index(row, 0), index(row, lastColumn));
    m_syncingSelection = true;
    QItemSelectionModel *model = m_view->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QList<int> rows = m_controller->selectionIndexes();
    if (!rows.isEmpty())
        model->setCurrentIndex(index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    m_syncingSelection = false;
}
