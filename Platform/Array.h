#pragma once
// A mutable, observable array of values, shared by reference (ArrayPtr). Observers hear of
// every insertion, removal and replacement (of one item or of a range) before and after it
// happens, so item models can map them to Qt's begin/end calls.

#include "Value.h"

#include <QList>

#include <functional>
#include <initializer_list>
#include <vector>

class Array final : public std::enable_shared_from_this<Array> {
public:
    struct Change {
        enum class Kind { Insert, Remove, Replace, Reset };
        enum class Phase { Before, After };
        Kind kind;
        Phase phase;
        int index = 0; // first row
        int count = 0; // rows inserted, removed or replaced
    };
    using Callback = std::function<void(const Change &)>;

    static ArrayPtr create() { return std::make_shared<Array>(); }
    static ArrayPtr create(std::initializer_list<Value> items);
    static ArrayPtr fromList(const QList<Value> &items);
    static ArrayPtr fromStrings(const QStringList &items);

    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    Value at(int i) const { return i >= 0 && i < count() ? m_items.at(i) : Value(); }
    Value first() const { return at(0); }
    Value last() const { return at(count() - 1); }
    const QList<Value> &items() const { return m_items; }
    int indexOf(const Value &v) const;     // by equality
    int indexOfSame(const Value &v) const; // by identity for shared kinds
    bool contains(const Value &v) const { return indexOf(v) >= 0; }
    QList<Value>::const_iterator begin() const { return m_items.cbegin(); }
    QList<Value>::const_iterator end() const { return m_items.cend(); }

    void append(const Value &v) { insert(count(), v); }
    void insert(int index, const Value &v);
    // Several items as one change: observers hear of one insertion or removal of a range.
    void insertItems(int index, const QList<Value> &items);
    void removeAt(int index);
    void removeItems(int index, int count);
    void replace(int index, const Value &v);
    void move(int from, int to);
    void clear();
    void setItems(const QList<Value> &items);

    ArrayPtr deepCopy() const;
    bool operator==(const Array &other) const { return m_items == other.m_items; }

    quint64 addObserver(const void *owner, Callback callback);
    void removeObserver(const void *owner);

private:
    void notify(const Change &change);
    struct Entry {
        quint64 token;
        const void *owner;
        std::shared_ptr<Callback> callback;
    };
    QList<Value> m_items;
    std::vector<Entry> m_observers;
};
