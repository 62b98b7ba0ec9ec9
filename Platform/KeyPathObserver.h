#pragma once
// Observes a dotted key path ("panels.RW.headerEditorType") from a root object. When an
// intermediate dictionary or object is replaced, the observer moves to the new one and
// fires once; removing the observer (or destroying it) detaches it from every level.

#include "Observable.h"

#include <functional>
#include <vector>

class KeyPathObserver final {
public:
    using Callback = std::function<void(const QString &keyPath)>;

    KeyPathObserver(Observable *root, const QString &keyPath, Callback callback);
    ~KeyPathObserver();
    KeyPathObserver(const KeyPathObserver &) = delete;
    KeyPathObserver &operator=(const KeyPathObserver &) = delete;

    QString keyPath() const { return m_keyPath; }
    Observable *root() const { return m_root; }
    void detach();

private:
    void attachFrom(int level);
    void detachFrom(int level);
    void changed(int level);

    Observable *m_root;
    QString m_keyPath;
    QStringList m_keys;
    Callback m_callback;
    // m_levels[i] is the observable that holds m_keys[i]; levels after the root are kept
    // alive by m_holders while observed.
    std::vector<Observable *> m_levels;
    std::vector<Value> m_holders;
    bool m_attached = false;
};
