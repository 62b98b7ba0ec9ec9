#pragma once
// The selection of an array controller: the selected row indexes, how they follow the rows
// through insertions, removals and replacements of the content, and the object behind the
// controller's "selection" key, whose values are those of the selected objects (the common
// value of several, none when they differ). Writes through it go back to the controller,
// which sees every edit.

#include "Platform/Array.h"
#include "Platform/Object.h"

#include <QList>
#include <QPointer>
#include <QSet>

class ArrayController;

class ArrayControllerSelection final : public Object {
public:
    // Row numbers in ascending order, each once.
    using IndexSet = QList<int>;

    explicit ArrayControllerSelection(ArrayController *controller);
    ~ArrayControllerSelection() override;

    QString className() const override { return QStringLiteral("NSControllerSelectionProxy"); }
    Value value(const QString &key) const override;
    void setValue(const Value &value, const QString &key) override;

    const IndexSet &indexes() const { return m_indexes; }
    const QList<Value> &objects() const { return m_objects; }
    // Selects `indexes` (normalised already) of `content`; observers of the keys read
    // through this object hear of the new values.
    void select(const IndexSet &indexes, const ArrayPtr &content);

    // Valid indexes of `indexes` in ascending order, each once.
    static IndexSet normalized(const IndexSet &indexes, int count);
    // Where the rows of `indexes` stand after `change` (its After phase, `count` rows now).
    // A removal of every selected row selects the row that took their place when
    // `avoidsEmpty` is set; a reset is left to indexesOfObjects().
    static IndexSet indexesAfter(const IndexSet &indexes, const Array::Change &change, int count,
                                 bool avoidsEmpty);
    // The rows of `content` that hold `objects` (by identity), normalised.
    static IndexSet indexesOfObjects(const QList<Value> &objects, const ArrayPtr &content);

private:
    static Value valueOf(const Value &object, const QString &key);
    void forward(const QString &key) const;
    void detach();

    QPointer<ArrayController> m_controller;
    IndexSet m_indexes;
    QList<Value> m_objects;
    mutable QSet<QString> m_keys;
};
