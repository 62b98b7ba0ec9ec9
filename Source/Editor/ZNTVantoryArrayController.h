#pragma once
// The list controller behind every editable list of the page editor and every select list of
// the generated panels: each change made through it marks the page changed, a select list
// stores its chosen key in a settings dictionary, edits stamp the stock and coupon update
// dates, rows are moved or copied by dragging, and the resource list takes site resources
// dragged from the host's site list.

#include "Platform/Dictionary.h"
#include "Platform/Widgets/ArrayControllerModel.h"

#include <QDateTime>

#include <functional>
#include <memory>

class ZNTVantory;

// The drag type of rows moved or copied inside one table; the data is the JSON array of the
// dragged row numbers.
inline const QString kZNTVTMovedRowsType = QStringLiteral("com.corvane.ZNTVantoryArrayController");

class ZNTVantoryArrayController final : public ArrayController {
    Q_OBJECT
public:
    static inline const QString ClassName = QStringLiteral("ZNTVantoryArrayController");
    // The identifier of the export check-box column of the product and option-set tables.
    static inline const QString ExportColumn = QStringLiteral("exportEnabled");
    using Clock = std::function<QDateTime()>;

    ZNTVantoryArrayController();
    ~ZNTVantoryArrayController() override;

    QString className() const override { return ClassName; }

    // Stores the new selection's "key" in savingDictionary under savingKey (when both are
    // set) and marks the page changed.
    bool setSelectionIndex(int index) override;
    void willChangeValueForKey(const QString &key) override;
    // The controller keys whose change is no edit of the page.
    const QStringList &ignoredKeysArray() const;
    // Each marks the page changed when it changed the list.
    void add() override;
    void addObject(const Value &object) override;
    void remove() override;
    void removeObject(const Value &object) override;
    // Marks the page changed, then stamps "lastQuantityUpdate" after a stock quantity edit
    // and "couponUpdate" after a coupon edit; storing what the records hold already is none.
    void setValueForKeyPath(const Value &value, const QString &keyPath) override;
    // A table's edit of a row: the same signal and stamps, on that row's record.
    bool setValueForArrangedObject(int row, const Value &value, const QString &keyPath) override;

    // Interface-file controllers are finished here: their rows can be dragged.
    void awakeFromNib();
    bool draggingEnabled() const { return m_draggingEnabled; }
    void setDraggingEnabled(bool enabled) { m_draggingEnabled = enabled; }

    // Adds a ResourceEntry for the site resource unless the list holds it already or it has
    // no published path.
    void addResourceWithIdentifier(const QString &identifier);

    // Table data source and delegate.
    QMimeData *writeRows(const ArrayControllerModel &table, const QList<int> &rows) override;
    bool tableObjectsSupportCopying() const;
    Qt::DropAction validateDrop(const ArrayControllerModel &table, const QMimeData *data,
                                Qt::DropAction sourceOperation, int &row, DropPosition &position) override;
    bool acceptDrop(const ArrayControllerModel &table, const QMimeData *data, Qt::DropAction sourceOperation,
                    int row, DropPosition position) override;
    // The site-list item a drag carries ("RWSourceListNode"); none for any other drag.
    ObjectPtr draggedItemForTableView(const ArrayControllerModel &table, const QMimeData *data) const;
    // Adds the resources of a site-list item, a folder's depth first.
    void handleRWResourceItem(const Value &item);
    void copyObjectsInArrangedObjectsFromIndexes(const IndexSet &indexes, int index);
    void moveObjectsInArrangedObjectsFromIndexes(const IndexSet &indexes, int index);
    static IndexSet indexSetFromRows(const QList<Value> &rows);
    static int rowsAboveRow(int row, const IndexSet &indexes);
    // Names of rows that are not exported ("productName", "optionSetName") are drawn in the
    // disabled text colour.
    QVariant dataCellForTableColumn(const ArrayControllerModel &table, int column, int row,
                                    int role) const override;

    std::shared_ptr<ZNTVantory> parentPlugin() const { return m_parentPlugin; }
    void setParentPlugin(std::shared_ptr<ZNTVantory> plugin) { m_parentPlugin = std::move(plugin); }
    DictionaryPtr savingDictionary() const { return m_savingDictionary; }
    void setSavingDictionary(DictionaryPtr dictionary) { m_savingDictionary = std::move(dictionary); }
    QString savingKey() const { return m_savingKey; }
    void setSavingKey(const QString &key) { m_savingKey = key; }

    // The date stamps' clock (tests set their own).
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    void broadcastChanged() const;
    QDateTime now() const;
    Value copyOfObject(const Value &object) const;
    // Whether `object` holds `value` (of the same kind) at `keyPath`.
    static bool holdsValue(const Value &object, const Value &value, const QString &keyPath);
    bool isOwnRowDrag(const ArrayControllerModel &table, const QMimeData *data) const;

    std::shared_ptr<ZNTVantory> m_parentPlugin;
    DictionaryPtr m_savingDictionary;
    QString m_savingKey;
    mutable QStringList m_ignoredKeysArray;
    bool m_draggingEnabled = false;
    Clock m_clock;
};

using ZNTVantoryArrayControllerPtr = std::shared_ptr<ZNTVantoryArrayController>;
