/*
 * Presents a controller's arranged objects to Qt views as table rows and turns edits, drags and
 * drops back into calls on the controller. The controller announces a change twice: the first
 * signal opens Qt's begin phase and the second closes it, with the list of observed row objects
 * updated alongside. Reads go from data() through storedValue() to the record, then through
 * transformer and formatter; setData() runs that chain backwards. Records are observed directly,
 * so an edit made elsewhere repaints its rows. The flag m_syncingSelection stops the view's and
 * the controller's selections from echoing each other.
 */
#include "ArrayControllerModel.h"

#include "ArrayControllerItemDelegate.h"
#include "Binding.h"
#include "Platform/Log.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSet>
#include <QTableView>

#include <algorithm>

namespace {

// Numbers, dates and booleans keep their kind, so an editor gets typed data, while a list becomes
// one text: "a" and "b" show as "a, b".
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

// Qt wants the begin call while rowCount() still gives the old number. rowCount() asks the
// controller directly and so changes together with it, which is why structural changes are split
// over two signals.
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
            // Qt takes an inclusive last row: 2 rows inserted at 3 give 3 to 4, so the count must
            // be at least 1.
            beginInsertRows({}, change.index, change.index + change.count - 1);
            break;
        case Kind::Remove:
            forgetRows(change.index, change.count);
            beginRemoveRows({}, change.index, change.index + change.count - 1);
            break;
        // A replacement keeps the row count, so Qt needs no begin call. The second signal does the
        // work, with the old objects still in m_rowObjects.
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
            // Forgetting comes first because both calls work at the same position. The other way
            // round, the new rows would be removed again and the old ones kept.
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

// The observers hold a callback that captures this model, and the records may outlive it, so they
// are taken off here.
ArrayControllerModel::~ArrayControllerModel()
{
    forgetRows(0, int(m_rowObjects.size()));
}

// Gives the first match if identifiers repeat, and -1 if there is none.
int ArrayControllerModel::columnForIdentifier(const QString &identifier) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).identifier == identifier)
            return int(i);
    return -1;
}

// Starts with a forget so that a repeated call does not count the rows twice.
void ArrayControllerModel::observeAllRows()
{
    forgetRows(0, int(m_rowObjects.size()));
    observeRows(0, m_controller->count());
}

// Inserts `count` entries into m_rowObjects at `first`, shifting later rows down, and observes
// records that stand in no other row yet. The controller must already hold the new rows. A second
// call for the same rows would add them again.
void ArrayControllerModel::observeRows(int first, int count)
{
    // The first step of a key path is what gets observed: "address.city" gives "address", and the
    // set lets several columns below it share one observer.
    QSet<QString> keys;
    for (const ArrayControllerColumn &column : std::as_const(m_columns))
        if (!column.keyPath.isEmpty())
            keys.insert(column.keyPath.section(QLatin1Char('.'), 0, 0));
    m_rowIndexValid = false;
    if (count <= 0)
        return;
    // The gap is opened in one step with empty values and then filled, so the tail shifts once and
    // not once per row.
    m_rowObjects.insert(first, count, Value());
    for (int i = first; i < first + count; ++i) {
        const Value object = m_controller->objectAt(i);
        m_rowObjects[i] = object;
        Observable *observable = Observable::held(object);
        // The same record may stand in two rows; it is observed once.
        if (!observable || m_rowsPerObject[observable]++ > 0)
            continue;
        for (const QString &key : std::as_const(keys))
            observable->addObserver(this, key,
                                    [this, observable](const QString &) { rowObjectChanged(observable); });
    }
}

// Undoes observeRows() for a range, cutting off what runs past the end: with 10 rows, first 8 and
// count 5 handle 2. It works from m_rowObjects, not from the controller, so it can run after the
// controller has changed.
void ArrayControllerModel::forgetRows(int first, int count)
{
    count = std::min(count, int(m_rowObjects.size()) - first);
    if (first < 0 || count <= 0)
        return;
    m_rowIndexValid = false;
    // This copy keeps the records alive until their observers are off; m_rowObjects may have held
    // the last reference.
    const QList<Value> removed = m_rowObjects.mid(first, count);
    m_rowObjects.remove(first, count);
    for (const Value &object : removed) {
        Observable *observable = Observable::held(object);
        // A record standing in two rows goes from 2 to 1 here and stays observed until its other
        // row goes too.
        if (observable && --m_rowsPerObject[observable] <= 0) {
            m_rowsPerObject.remove(observable);
            observable->removeObserver(this);
        }
    }
}

// Repaints the full width of the record's rows, because the callback does not say which column the
// changed key belongs to.
void ArrayControllerModel::rowObjectChanged(const Observable *object)
{
    if (m_columns.isEmpty())
        return;
    // The rows of each record, found again after the list changed: an edit of a record
    // costs the same in a list of any length.
    if (!m_rowIndexValid) {
        m_rowIndex.clear();
        for (qsizetype i = 0; i < m_rowObjects.size(); ++i)
            if (const Observable *observable = Observable::held(m_rowObjects.at(i)))
                m_rowIndex[observable] << int(i);
        m_rowIndexValid = true;
    }
    // A copy, so a slot that answers dataChanged by altering the list cannot change the rows being
    // walked.
    const QList<int> rows = m_rowIndex.value(object);
    for (int row : rows)
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

// A valid parent asks for the children of a cell; 0 keeps the table flat.
int ArrayControllerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_controller->count();
}

int ArrayControllerModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// An empty key path yields the row's object itself, and a row object that is not observable yields
// a null value for a keyed column. The index must be valid, as it is not checked here.
Value ArrayControllerModel::storedValue(const QModelIndex &index) const
{
    const ArrayControllerColumn &column = m_columns.at(index.column());
    const Value object = m_controller->objectAt(index.row());
    if (column.keyPath.isEmpty())
        return object;
    const Observable *observable = Observable::held(object);
    return observable ? observable->valueForKeyPath(column.keyPath) : Value();
}

namespace {

// The transformed value; none (logged) for a value of the wrong kind.
std::optional<Value> transformed(const ValueTransformerPtr &transformer, const Value &value, bool reverse)
{
    if (!transformer)
        return value;
    // Views call data() and setData() from Qt's event handling, through which an exception must
    // not pass.
    try {
        return reverse ? transformer->reverseTransformedValue(value) : transformer->transformedValue(value);
    } catch (const InternalInconsistencyException &error) {
        Log::write(error.reason());
        return std::nullopt;
    }
}

} // namespace

// The controller is asked first, and a valid answer wins for whatever role was requested.
// Otherwise the column decides in this order: check box, choices, then transformer and formatter.
QVariant ArrayControllerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QVariant extra = m_controller->dataCellForTableColumn(*this, index.column(), index.row(), role);
    if (extra.isValid())
        return extra;
    const ArrayControllerColumn &column = m_columns.at(index.column());
    const Value value = storedValue(index);
    if (column.checkBox) {
        if (role == Qt::ToolTipRole && column.transformer) {
            const std::optional<Value> tip = transformed(column.transformer, value, false);
            return tip ? QVariant(tip->toString()) : QVariant();
        }
        if (role != Qt::CheckStateRole)
            return {};
        // 1 is checked and -1 mixed; other numbers, 0 or 2 for instance, show unchecked.
        const qint64 state = value.toInt();
        return int(state == 1 ? Qt::Checked : state == -1 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (!column.choices.isEmpty()) {
        // With the key "a" titled "Alpha", an editor gets "a" and the cell shows "Alpha". A stored
        // key that matches no choice is shown as it is, so it stays visible.
        const QString key = value.toString();
        if (role == Qt::EditRole)
            return key;
        for (const ArrayControllerColumn::Choice &choice : column.choices)
            if (choice.key == key)
                return choice.title;
        return key;
    }
    // Transformer first, formatter second; setData() undoes them in the opposite order.
    const std::optional<Value> shown = transformed(column.transformer, value, false);
    if (!shown)
        return {};
    if (column.formatter)
        return column.formatter->stringForObjectValue(*shown);
    return variantForCell(*shown);
}

// Runs the formatter for its verdict alone and drops the parsed value; setData() parses the text
// again when the entry is stored.
bool ArrayControllerModel::acceptsEntry(const QModelIndex &index, const QString &text, QString *error) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    const FormatterPtr &formatter = m_columns.at(index.column()).formatter;
    Value value;
    return !formatter || formatter->getObjectValue(&value, text, error);
}

// Returns false and stores nothing when the role, the entry, the choice or the reverse
// transformation does not fit. The controller has the last word and may still refuse.
bool ArrayControllerModel::setData(const QModelIndex &index, const QVariant &variant, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        !isEditable(index))
        return false;
    const ArrayControllerColumn &column = m_columns.at(index.column());
    Value value;
    if (column.checkBox) {
        if (role != Qt::CheckStateRole)
            return false;
        // The mixed state can be shown but not entered, so a partial check is refused.
        const int state = variant.toInt();
        if (state != Qt::Checked && state != Qt::Unchecked)
            return false;
        // Keep the stored kind: export states are numbers, option sets' flags booleans.
        const bool wasBool = storedValue(index).type() == Value::Type::Bool;
        // Checking a stored false gives true; checking a stored 0, or a cell without a value,
        // gives the number 1.
        value = wasBool ? Value(state == Qt::Checked) : Value(state == Qt::Checked ? 1 : 0);
    } else {
        if (role != Qt::EditRole)
            return false;
        if (column.formatter) {
            // A refused entry stores nothing; the cell shows the stored value again.
            if (!column.formatter->getObjectValue(&value, variant.toString(), nullptr))
                return false;
        } else {
            value = BindingConversion::fromVariant(variant);
        }
        // Choices are tested before the reverse transformation, so a key is compared with the
        // entry as parsed and not with its stored form.
        if (!column.choices.isEmpty() && std::none_of(column.choices.cbegin(), column.choices.cend(),
                                                      [&](const ArrayControllerColumn::Choice &choice) {
                                                          return choice.key == value.toString();
                                                      }))
            return false;
        if (column.transformer) {
            if (!column.transformer->allowsReverseTransformation())
                return false;
            const std::optional<Value> stored = transformed(column.transformer, value, true);
            if (!stored)
                return false;
            value = *stored;
        }
    }
    if (!m_controller->setValueForArrangedObject(index.row(), value, column.keyPath))
        return false;
    // Announced here as well as through the observers, since a row object that is not observable
    // reports nothing.
    emit dataChanged(index, index);
    return true;
}

// A check box skips the reversal test, as its transformer feeds the tool tip and not the stored
// state. The index must be valid.
bool ArrayControllerModel::isEditable(const QModelIndex &index) const
{
    const ArrayControllerColumn &column = m_columns.at(index.column());
    if (!column.editable)
        return false;
    return column.checkBox || !column.transformer || column.transformer->allowsReverseTransformation();
}

bool ArrayControllerModel::setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles)
{
    // A view clears the cells of rows it believes were moved away; records are never
    // cleared that way.
    if (std::all_of(roles.cbegin(), roles.cend(), [](const QVariant &v) { return !v.isValid(); }))
        return false;
    return QAbstractTableModel::setItemData(index, roles);
}

// Row headers and other roles go to the base class, which numbers rows from 1.
QVariant ArrayControllerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ArrayControllerModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space between and below the rows; it takes drops once drag
    // types are registered.
    if (!index.isValid())
        return m_draggedTypes.isEmpty() ? Qt::NoItemFlags : Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (isEditable(index))
        flags |= m_columns.at(index.column()).checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    // Rows take no drop on themselves: drops land between rows.
    return flags;
}

QStringList ArrayControllerModel::mimeTypes() const
{
    return m_draggedTypes;
}

// A view passes one index per selected cell: with three columns, rows 2 and 4 arrive as six
// indexes and leave as two rows. Null for no rows keeps Qt from starting a drag.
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

// Shared by the hover test and the drop itself, so both arrive at the same target. One registered
// type among the offered formats is enough.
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
        // Qt sends row -1 for a drop on the empty area, which means after the last row. With 5
        // rows, -1 gives 5, 3 stays 3 and 9 is cut to 5.
        targetRow = row < 0 ? rowCount() : std::min(row, rowCount());
        position = ArrayController::DropPosition::Above;
    }
    return true;
}

// The controller's answer counts as yes or no here: an action other than the requested one still
// allows the drop.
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

// Validates again, so acceptDrop() is not reached for a drop the controller ignores, even if the
// caller skipped canDropMimeData().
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
    // The controller carries out the whole change. This model does not override removeRows(), so a
    // view's own clean-up after a move removes nothing.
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

// Order matters: setModel() gives the view a new selection model and creates the header sections,
// so the widths and the selection connection come after it. Giving the view another model later
// leaves this connection on the old selection model.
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
    // Choices edit with a pop-up, numbers through their formatter.
    view->setItemDelegate(new ArrayControllerItemDelegate(view));
    if (auto *table = qobject_cast<QTableView *>(view)) {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).width > 0)
                table->horizontalHeader()->resizeSection(i, m_columns.at(i).width);
    }
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionFromView(); });
    // The controller's selection wins at the start, as a fresh selection model is empty.
    selectionToView();
}

QAbstractItemView *ArrayControllerModel::view() const
{
    return m_view;
}

// Stays quiet while the content changes, because Qt then drops or shifts selected rows by itself,
// and passing that on would overwrite the controller's own selection.
void ArrayControllerModel::selectionFromView()
{
    if (m_syncingSelection || m_controller->isChangingContent() || !m_view || !m_view->selectionModel())
        return;
    QList<int> rows;
    const QModelIndexList selected = m_view->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows << index.row();
    // The controller may answer with selectionChanged, which would rebuild the selection the user
    // is still making; the flag blocks that.
    m_syncingSelection = true;
    m_controller->setSelectionIndexes(rows);
    m_syncingSelection = false;
}

// Replaces the view's selection with the controller's. Does nothing once the view shows another
// model, whose indexes would not match.
void ArrayControllerModel::selectionToView()
{
    if (m_syncingSelection || !m_view || m_view->model() != this || !m_view->selectionModel())
        return;
    QItemSelection selection;
    // Without columns this is 0; the indexes made below are then invalid and select nothing.
    const int lastColumn = std::max(0, columnCount() - 1);
    for (int row : m_controller->selectionIndexes())
        selection.select(index(row, 0), index(row, lastColumn));
    m_syncingSelection = true;
    QItemSelectionModel *model = m_view->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QList<int> rows = m_controller->selectionIndexes();
    // Keyboard navigation starts from the first selected row; NoUpdate leaves the selection as
    // just set.
    if (!rows.isEmpty())
        model->setCurrentIndex(index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    m_syncingSelection = false;
}
