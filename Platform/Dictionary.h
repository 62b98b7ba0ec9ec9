#pragma once
// A mutable, observable string-keyed dictionary, shared by reference (DictionaryPtr).

#include "Observable.h"

#include <QMap>

#include <initializer_list>

class Dictionary final : public Observable, public std::enable_shared_from_this<Dictionary> {
public:
    static DictionaryPtr create() { return std::make_shared<Dictionary>(); }
    static DictionaryPtr create(std::initializer_list<std::pair<QString, Value>> items);

    Value value(const QString &key) const override;
    // Setting null removes the key; every set notifies the key's observers.
    void setValue(const Value &value, const QString &key) override;
    void removeValue(const QString &key);
    bool contains(const QString &key) const { return m_items.contains(key); }
    QStringList keys() const { return m_items.keys(); }
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QMap<QString, Value> &items() const { return m_items; }

    // Convenience readers for records.
    QString string(const QString &key) const { return value(key).toString(); }
    qint64 integer(const QString &key) const { return value(key).toInt(); }
    DictionaryPtr dictionary(const QString &key) const { return value(key).toDictionary(); }
    ArrayPtr array(const QString &key) const { return value(key).toArray(); }

    // A copy whose nested arrays and dictionaries are copies too.
    DictionaryPtr deepCopy() const;
    bool operator==(const Dictionary &other) const { return m_items == other.m_items; }

private:
    QMap<QString, Value> m_items;
};
