#pragma once
// Classes by name: the keyed archive creates objects through it, and callers ask whether an
// object is an instance of a named class or of a subclass.

#include "Object.h"

#include <QHash>

#include <functional>

class KeyedUnarchiver;

class ClassRegistry final {
public:
    // Decodes an object of the class from the unarchiver's current object; answers null to refuse.
    using Decoder = std::function<ObjectPtr(KeyedUnarchiver &coder)>;

    static ClassRegistry &shared();

    void registerClass(const QString &name, const QString &superclass, Decoder decoder = {});
    bool contains(const QString &name) const { return m_classes.contains(name); }
    QString superclassOf(const QString &name) const { return m_classes.value(name).superclass; }
    // True when `name` is `ancestor` or one of its subclasses.
    bool isSubclassOf(const QString &name, const QString &ancestor) const;
    bool isKindOf(const Object &object, const QString &className) const;
    Decoder decoder(const QString &name) const { return m_classes.value(name).decoder; }

private:
    struct Entry {
        QString superclass;
        Decoder decoder;
    };
    QHash<QString, Entry> m_classes;
};
