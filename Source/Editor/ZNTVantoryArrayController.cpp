/*
 * Keeps a list, its selection and the page's changed signal in step while the user edits cells,
 * picks rows or drags them. Edits run the base ArrayController step, then call broadcastChanged,
 * and several overrides first check whether anything really changes. A row drag starts in
 * writeRows, is judged by validateDrop and ends in acceptDrop, which works out the final selection
 * and hands a copy or a move to editContent. A site-list drag takes another path, through
 * handleRWResourceItem to addResourceWithIdentifier. The plug-in and the clock are set from
 * outside; without a plug-in no change is signalled.
 */
#include "ZNTVantoryArrayController.h"

#include "Host/RWNotifications.h"
#include "Host/RWSourceListNode.h"
#include "Source/ZNTVantory.h"
#include "Source/ZNTVantoryCatalogue.h"
#include "Source/ZNTVantoryProduct.h"
#include "Source/ZNTVantoryResourceHandler.h"

#include "Platform/Array.h"
#include "Platform/ClassRegistry.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPalette>
#include <QPointer>

#include <limits>

namespace {

// The dot is part of the prefix, so the bare key "selection" does not match, and cutting the
// prefix from "selection.couponCode" leaves "couponCode".
const QString kSelectionPrefix = QStringLiteral("selection.");
const QString kSourceListNodeClass = QStringLiteral("RWSourceListNode");

// Row drags carry their table, so a drop knows whether it comes from the same table; data
// from anywhere else never counts as a row move.
class MovedRowsMimeData final : public QMimeData {
public:
    // The cast is there because the guarded pointer holds a non-const table while callers have a
    // const one; table() gives it back as const.
    MovedRowsMimeData(const ArrayControllerModel &table, const QList<int> &rows)
        : m_table(const_cast<ArrayControllerModel *>(&table))
    {
        QJsonArray array;
        for (int row : rows)
            array.append(row);
        // Rows 2 and 5 travel as the text [2,5], which acceptDrop reads back.
        setData(kZNTVTMovedRowsType, QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    const ArrayControllerModel *table() const { return m_table; }

private:
    // Guarded, so a table deleted during the drag reads as null and equals no live table.
    QPointer<ArrayControllerModel> m_table;
};

// The key (without "selection.") whose edit stamps a date, and the stamp's key.
QString stampKeyFor(const QString &key)
{
    if (key == QLatin1String("stockQuantity"))
        return QStringLiteral("lastQuantityUpdate");
    if (key == QLatin1String("couponRequired") || key == QLatin1String("couponCode") ||
        key == QLatin1String("couponLimit"))
        return QStringLiteral("couponUpdate");
    // An empty key means no stamp; callers test for it before they write a date.
    return {};
}

// Every "id" in a copied record and in the records it holds (an option's values, an option
// set's options) is drawn anew: ids name one record each.
void renewIds(const Value &value)
{
    // The walk changes records in place at any depth, so callers must pass a copy and never the
    // source.
    if (const DictionaryPtr record = value.toDictionary()) {
        // A record without a numeric "id" is given none, but the values it holds are still walked.
        if (record->value(QStringLiteral("id")).isNumber())
            record->setValue(ZNTVantory::nextId(), QStringLiteral("id"));
        for (const Value &child : record->items())
            renewIds(child);
    } else if (const ArrayPtr list = value.toArray()) {
        for (const Value &child : *list)
            renewIds(child);
    }
}

} // namespace

ZNTVantoryArrayController::ZNTVantoryArrayController() = default;

ZNTVantoryArrayController::~ZNTVantoryArrayController() = default;

// The clock is asked at each call, so a clock set later takes effect with the next stamp.
QDateTime ZNTVantoryArrayController::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void ZNTVantoryArrayController::broadcastChanged() const
{
    if (m_parentPlugin)
        m_parentPlugin->broadcastPluginChanged();
}

// The base call comes first because "selection.key" must be read from the newly selected record.
// Storing does not depend on `changed`: choosing the same row again writes its key and signals
// again. Without a dictionary or a saving key this is a plain selection.
bool ZNTVantoryArrayController::setSelectionIndex(int index)
{
    const bool changed = ArrayController::setSelectionIndex(index);
    if (m_savingDictionary && !m_savingKey.isEmpty()) {
        m_savingDictionary->setValue(valueForKeyPath(QStringLiteral("selection.key")), m_savingKey);
        broadcastChanged();
    }
    return changed;
}

// Keys that change before the plug-in reports itself loaded are not signalled, so filling the
// lists does not mark the page changed.
void ZNTVantoryArrayController::willChangeValueForKey(const QString &key)
{
    if (m_parentPlugin && m_parentPlugin->isPluginLoaded() && !ignoredKeysArray().contains(key))
        broadcastChanged();
}

const QStringList &ZNTVantoryArrayController::ignoredKeysArray() const
{
    // Filled on first use, which is why the member is mutable in a const method.
    if (m_ignoredKeysArray.isEmpty())
        m_ignoredKeysArray = {QStringLiteral("canSelectPrevious"), QStringLiteral("canSelectNext"),
                              QStringLiteral("selectedObjects"),   QStringLiteral("canRemove"),
                              QStringLiteral("selection"),         QStringLiteral("selectionIndex"),
                              QStringLiteral("selectionIndexes"),  QStringLiteral("content"),
                              QStringLiteral("arrangedObjects")};
    return m_ignoredKeysArray;
}

// Calls the addObject override, so the signal is sent there and must not be repeated here.
void ZNTVantoryArrayController::add()
{
    addObject(newObject());
}

void ZNTVantoryArrayController::addObject(const Value &object)
{
    // An add that finds no list to add to (a list of several selected records) is no edit.
    const ArrayPtr before = content();
    const int rows = count();
    ArrayController::addObject(object);
    if (content() != before || count() != rows)
        broadcastChanged();
}

// With no selection neither the base step nor the signal happens, so a remove button may be
// pressed at any time.
void ZNTVantoryArrayController::remove()
{
    if (selectionIndexes().isEmpty())
        return;
    ArrayController::remove();
    broadcastChanged();
}

// An object that is not in the list leaves the count as it was and sends no signal.
void ZNTVantoryArrayController::removeObject(const Value &object)
{
    const int rows = count();
    ArrayController::removeObject(object);
    if (count() != rows)
        broadcastChanged();
}

bool ZNTVantoryArrayController::holdsValue(const Value &object, const Value &value, const QString &keyPath)
{
    const Observable *observable = Observable::held(object);
    // A value that cannot be read by key counts as not holding the value, so the edit goes ahead.
    if (!observable)
        return false;
    const Value stored = observable->valueForKeyPath(keyPath);
    // The type is compared too, so values of different kinds count as different whatever == makes
    // of them.
    return stored.type() == value.type() && stored == value;
}

void ZNTVantoryArrayController::setValueForKeyPath(const Value &value, const QString &keyPath)
{
    if (keyPath.startsWith(kSelectionPrefix)) {
        // Storing what every selected record holds already is no edit.
        const QString key = keyPath.mid(kSelectionPrefix.size());
        // std::all_of is true for an empty range; without the isEmpty() test an edit with nothing
        // selected would pass for one already stored and never reach the base class.
        const ArrayPtr selected = selectedObjects();
        if (!selected->isEmpty() && std::all_of(selected->begin(), selected->end(), [&](const Value &object) {
                return holdsValue(object, value, key);
            }))
            return;
    }
    ArrayController::setValueForKeyPath(value, keyPath);
    // The controller's own selection and content keys are no edit (a select list's choice
    // signals in setSelectionIndex).
    if (ignoredKeysArray().contains(keyPath))
        return;
    // The ignored keys are matched whole, so "selection" has returned above while
    // "selection.stockQuantity" gets here.
    broadcastChanged();
    // The stamp goes through the plain setter: it neither signals nor stamps again.
    const QString stampKey =
        keyPath.startsWith(kSelectionPrefix) ? stampKeyFor(keyPath.mid(kSelectionPrefix.size())) : QString();
    // An edit of "selection.couponCode" writes the time to "selection.couponUpdate"; a path
    // outside the selection has an empty stamp key and gets no date.
    if (!stampKey.isEmpty())
        ArrayController::setValueForKeyPath(now(), kSelectionPrefix + stampKey);
}

bool ZNTVantoryArrayController::setValueForArrangedObject(int row, const Value &value, const QString &keyPath)
{
    // A cell committed with the value it holds is no edit.
    if (row >= 0 && row < count() && !keyPath.isEmpty() && holdsValue(objectAt(row), value, keyPath))
        return true;
    // False is kept for a store the base class refuses; an unchanged cell has answered true above,
    // as its commit needs no further work.
    if (!ArrayController::setValueForArrangedObject(row, value, keyPath))
        return false;
    broadcastChanged();
    // Cell key paths carry no "selection." prefix, so they are looked up as they are, and the date
    // goes to the edited row whatever row is selected.
    const QString stampKey = stampKeyFor(keyPath);
    if (!stampKey.isEmpty())
        ArrayController::setValueForArrangedObject(row, now(), stampKey);
    return true;
}

void ZNTVantoryArrayController::awakeFromNib()
{
    setDraggingEnabled(true);
}

void ZNTVantoryArrayController::addResourceWithIdentifier(const QString &identifier)
{
    if (!m_parentPlugin)
        return;
    const std::optional<QString> path =
        ZNTVantoryResourceHandler::pathForResourceIdentifier(identifier, *m_parentPlugin);
    // A missing path and an empty one are treated alike: the resource is not added.
    if (!path || path->isEmpty())
        return;
    // The entry is built before the search because the list is asked for an equal entry, path
    // included, and not for the identifier alone.
    const DictionaryPtr entry =
        Dictionary::create({{QStringLiteral("identifier"), identifier}, {QStringLiteral("path"), *path}});
    if (content() && content()->contains(entry))
        return;
    addObject(entry);
}

// Rows give no drag data until dragging is switched on, as m_draggingEnabled starts false;
// awakeFromNib does that for controllers from an interface file.
QMimeData *ZNTVantoryArrayController::writeRows(const ArrayControllerModel &table, const QList<int> &rows)
{
    if (!m_draggingEnabled)
        return nullptr;
    return new MovedRowsMimeData(table, rows);
}

// The first row speaks for the whole list: a null one refuses copying, an object must be a
// product, and other kinds of value can be copied.
bool ZNTVantoryArrayController::tableObjectsSupportCopying() const
{
    const Value first = objectAt(0);
    if (first.isNull())
        return false;
    if (first.isObject())
        return bool(first.toObject<ZNTVantoryProduct>());
    return true;
}

bool ZNTVantoryArrayController::isOwnRowDrag(const ArrayControllerModel &table, const QMimeData *data) const
{
    // The cast gives null both for null data and for data of another class, so either is refused.
    // The table must match by address and also belong to this controller.
    const auto *moved = dynamic_cast<const MovedRowsMimeData *>(data);
    return moved && moved->table() == &table && table.controller().get() == this;
}

Qt::DropAction ZNTVantoryArrayController::validateDrop(const ArrayControllerModel &table,
                                                       const QMimeData *data, Qt::DropAction sourceOperation,
                                                       int &row, DropPosition &position)
{
    Q_UNUSED(row);
    // Row and position stay as they came for a site-list drag, since handleRWResourceItem takes no
    // row.
    if (data && data->hasFormat(RWDragFlavorPagesSourceList))
        return draggedItemForTableView(table, data) ? Qt::CopyAction : Qt::IgnoreAction;
    // Rows are dropped between rows, never onto one, so the position is corrected before the drag
    // is judged.
    position = DropPosition::Above;
    if (!isOwnRowDrag(table, data))
        return Qt::IgnoreAction;
    // A copy needs both the copy action and a copyable first row; otherwise the drop is a move.
    // acceptDrop repeats this test, and the two must stay alike so that the drop does what was
    // announced.
    return sourceOperation == Qt::CopyAction && tableObjectsSupportCopying() ? Qt::CopyAction
                                                                             : Qt::MoveAction;
}

bool ZNTVantoryArrayController::acceptDrop(const ArrayControllerModel &table, const QMimeData *data,
                                           Qt::DropAction sourceOperation, int row, DropPosition position)
{
    Q_UNUSED(position);
    if (data && data->hasFormat(RWDragFlavorPagesSourceList)) {
        const ObjectPtr item = draggedItemForTableView(table, data);
        if (!item)
            return false;
        handleRWResourceItem(item);
        return true;
    }
    // Row -1 becomes 0 and a row past the end becomes count(), which places the rows after the
    // last one.
    row = std::clamp(row, 0, count());
    if (!isOwnRowDrag(table, data))
        return false;
    QList<Value> rows;
    // JSON numbers come back as doubles. Text that is no JSON array gives an empty array, which
    // ends as an empty index set and a refused drop.
    const QJsonArray array = QJsonDocument::fromJson(data->data(kZNTVTMovedRowsType)).array();
    for (const QJsonValue &number : array)
        if (number.isDouble())
            rows << Value(qint64(number.toDouble()));
    IndexSet indexes;
    // Rows gone since the drag began are left out.
    for (int index : indexSetFromRows(rows))
        if (index < count())
            indexes << index;
    if (indexes.isEmpty())
        return false;
    const bool copying = sourceOperation == Qt::CopyAction && tableObjectsSupportCopying();
    // Moving rows 1 and 3 to row 4 takes two rows from above the line, so the selection becomes 2
    // and 3. A copy takes nothing away, so its selection starts at the drop row.
    const int offset = copying ? 0 : rowsAboveRow(row, indexes);
    IndexSet selection;
    for (int i = 0; i < indexes.size(); ++i)
        selection << row - offset + i;
    // One change of the list and one update of the selection.
    editContent(
        [&] {
            if (copying)
                copyObjectsInArrangedObjectsFromIndexes(indexes, row);
            else
                moveObjectsInArrangedObjectsFromIndexes(indexes, row);
        },
        selection);
    // The copy and move methods do not call broadcastChanged themselves; code that uses them
    // directly has to signal.
    broadcastChanged();
    return true;
}

ObjectPtr ZNTVantoryArrayController::draggedItemForTableView(const ArrayControllerModel &table,
                                                             const QMimeData *data) const
{
    Q_UNUSED(table);
    // The host's drag carries its site-list node; the node's class is looked up by name, as
    // a host without that class has no site list to drag from.
    const RWSourceListNodePtr node = RWSourceListNode::nodeFromMimeData(data);
    if (!node || !ClassRegistry::shared().isKindOf(*node, kSourceListNodeClass))
        return {};
    return node;
}

void ZNTVantoryArrayController::handleRWResourceItem(const Value &item)
{
    const Observable *node = Observable::held(item);
    if (!node)
        return;
    const ObjectPtr represented = node->value(QStringLiteral("representedObject")).toObject();
    if (!represented)
        return;
    // The class and the identifier come from the represented object, the children from the node
    // around it. Folders send each child back through this method; other classes are ignored.
    const QString className = represented->className();
    if (className == QLatin1String("RWSiteFolder")) {
        if (const ArrayPtr children = node->value(QStringLiteral("children")).toArray())
            for (const Value &child : *children)
                handleRWResourceItem(child);
    } else if (className == QLatin1String("RWSiteResource")) {
        addResourceWithIdentifier(represented->value(QStringLiteral("identifier")).toString());
    }
}

Value ZNTVantoryArrayController::copyOfObject(const Value &object) const
{
    // Copies of versions get SKUs of their own, as duplicates do: the shop finds a version
    // by its SKU.
    if (const auto product = object.toObject<ZNTVantoryProduct>())
        return m_parentPlugin ? ZNTVantoryCatalogue::duplicateProduct(product, *m_parentPlugin)
                              : product->copy();
    // A dictionary with an "SKU" key is treated as a version. Without a plug-in it falls through
    // to the deep copy below, which renews ids only.
    if (const DictionaryPtr record = object.toDictionary()) {
        if (m_parentPlugin && record->contains(QStringLiteral("SKU")))
            return ZNTVantoryCatalogue::duplicateVersion(record, *m_parentPlugin);
        // A deep copy: a shallow one would share the record's lists with its source.
        const DictionaryPtr copy = ZNTVantoryCatalogue::deepCopy(record);
        renewIds(copy);
        return copy;
    }
    return object.deepCopy();
}

// All copies are made before the insertion, since inserting shifts the rows that objectAt counts.
// Rows without an object are left out.
void ZNTVantoryArrayController::copyObjectsInArrangedObjectsFromIndexes(const IndexSet &indexes, int index)
{
    if (!content())
        return;
    const int target = std::clamp(index, 0, count());
    // The copies stand together at the target, in the order of their sources: one insertion.
    QList<Value> copies;
    for (int i : indexes) {
        const Value object = objectAt(i);
        if (!object.isNull())
            copies << copyOfObject(object);
    }
    insertObjects(copies, target);
}

// Row numbers are used as positions in the content list, so this relies on the table showing the
// list in its own order.
void ZNTVantoryArrayController::moveObjectsInArrangedObjectsFromIndexes(const IndexSet &indexes, int index)
{
    if (!content())
        return;
    // The moved rows stand together, in the order they had, where the drop line was; the
    // list takes its new order in one change.
    const int target = std::clamp(index, 0, count());
    // The indexes must be sorted here, because binary_search below depends on it.
    const IndexSet moving = ArrayControllerSelection::normalized(indexes, count());
    if (moving.isEmpty())
        return;
    QList<Value> moved;
    QList<Value> rest;
    // With A B C D E and rows 1 and 3 moved to row 4, B and D are taken out, A C E remain, and
    // insertAt falls from 4 to 2, giving A C B D E.
    int insertAt = target;
    const QList<Value> &items = content()->items();
    for (int i = 0; i < items.size(); ++i) {
        if (std::binary_search(moving.cbegin(), moving.cend(), i)) {
            moved << items.at(i);
            if (i < target)
                --insertAt;
        } else {
            rest << items.at(i);
        }
    }
    QList<Value> order = rest;
    // Places are opened in one step and then overwritten, so the tail shifts once and not for each
    // moved row.
    order.insert(insertAt, moved.size(), Value());
    std::copy(moved.cbegin(), moved.cend(), order.begin() + insertAt);
    if (order == items)
        return;
    const ArrayPtr list = content();
    // `items` refers into the list itself, so the new order is a separate list, complete before
    // setItems replaces the old one.
    editContent([&] { list->setItems(order); });
}

// The rows 5, 2, 5 and -1 give 2 and 5. The range is tested before the cast to int, so a huge
// number cannot wrap round to a valid row.
ArrayController::IndexSet ZNTVantoryArrayController::indexSetFromRows(const QList<Value> &rows)
{
    IndexSet indexes;
    for (const Value &row : rows)
        if (row.isNumber() && row.toInt() >= 0 && row.toInt() <= std::numeric_limits<int>::max())
            indexes << int(row.toInt());
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

int ZNTVantoryArrayController::rowsAboveRow(int row, const IndexSet &indexes)
{
    return int(std::count_if(indexes.cbegin(), indexes.cend(), [row](int index) { return index < row; }));
}

QVariant ZNTVantoryArrayController::dataCellForTableColumn(const ArrayControllerModel &table, int column,
                                                           int row, int role) const
{
    if (role != Qt::ForegroundRole || column < 0 || column >= table.columns().size())
        return {};
    const QString identifier = table.columns().at(column).identifier;
    if (identifier != QLatin1String("productName") && identifier != QLatin1String("optionSetName"))
        return {};
    // Without an export column there is no state to show, so no colour is given.
    const int exportColumn = table.columnForIdentifier(ExportColumn);
    if (exportColumn < 0)
        return {};
    // On is the only exported look; off and mixed draw the name disabled.
    const int state = table.index(row, exportColumn).data(Qt::CheckStateRole).toInt();
    // Fetched at each call, so a changed palette is used at the next drawing.
    const QPalette palette = QGuiApplication::palette();
    return state == Qt::Checked ? palette.color(QPalette::Active, QPalette::Text)
                                : palette.color(QPalette::Disabled, QPalette::Text);
}
