#pragma once
// Key-value coding and observation: objects and dictionaries answer value(key) and
// setValue(value, key), and tell observers registered per key after each change.

#include "Value.h"

#include <functional>
#include <memory>
#include <vector>

class Observable {
public:
    using Callback = std::function<void(const QString &key)>;

    Observable() = default;
    Observable(const Observable &) = delete;
    Observable &operator=(const Observable &) = delete;
    virtual ~Observable();

    // The dictionary or object a value holds; none for other values.
    static Observable *held(const Value &value);

    virtual Value value(const QString &key) const = 0;
    virtual void setValue(const Value &value, const QString &key) = 0;

    // Dotted paths ("panels.RW.headerEditorType") walk dictionaries and objects key by key;
    // a missing step answers null, and setting through a missing step does nothing.
    // Controllers override the setter to see every edit made through them.
    Value valueForKeyPath(const QString &keyPath) const;
    virtual void setValueForKeyPath(const Value &value, const QString &keyPath);

    // Registers a callback for changes of one key; owner groups registrations for removal.
    quint64 addObserver(const void *owner, const QString &key, Callback callback);
    void removeObserver(const void *owner, const QString &key);
    void removeObserver(const void *owner);
    void removeObserverToken(quint64 token);
    bool isObservedBy(const void *owner) const;
    int observerCount() const;

protected:
    // Subclasses call this after a key's value changed.
    void didChangeValueForKey(const QString &key);

private:
    struct Entry {
        quint64 token;
        const void *owner;
        QString key;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> m_observers;
};
