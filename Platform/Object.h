#pragma once
// Base of the system's archivable, observable objects (the plug-in, products).

#include "Observable.h"

class KeyedArchiver;

class Object : public Observable, public std::enable_shared_from_this<Object> {
public:
    // The registered class name used by the keyed archive and the class registry.
    virtual QString className() const = 0;
    // Writes the object's keyed fields; objects that do not archive write nothing.
    virtual void encodeWithCoder(KeyedArchiver &coder) const { Q_UNUSED(coder); }

    Value value(const QString &key) const override
    {
        Q_UNUSED(key);
        return {};
    }
    void setValue(const Value &value, const QString &key) override
    {
        Q_UNUSED(value);
        Q_UNUSED(key);
    }
};
