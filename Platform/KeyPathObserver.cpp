/*
 * Follows a dotted path from a root observable by holding one observer per key on each level
 * reached, and reports a change at any of them through one callback carrying the whole path.
 * attachFrom() extends the chain, detachFrom() cuts it, and changed() uses both to rebuild what
 * lies below a replaced value.
 */
#include "KeyPathObserver.h"

KeyPathObserver::KeyPathObserver(Observable *root, const QString &keyPath, Callback callback)
    : m_root(root)
    , m_keyPath(keyPath)
    , m_keys(keyPath.split(QLatin1Char('.')))
    , m_callback(std::move(callback))
{
    m_levels.push_back(m_root);
    m_holders.push_back(Value());
    m_attached = true;
    attachFrom(0);
}

KeyPathObserver::~KeyPathObserver()
{
    detach();
}

void KeyPathObserver::detach()
{
    if (!m_attached)
        return;
    detachFrom(0);
    m_attached = false;
}

void KeyPathObserver::attachFrom(int level)
{
    // m_levels has level+1 entries here; add observers from `level` down the path.
    for (int i = level; i < int(m_keys.size()); ++i) {
        Observable *target = m_levels[size_t(i)];
        target->addObserver(this, m_keys.at(i), [this, i](const QString &) { changed(i); });
        if (i + 1 == int(m_keys.size()))
            break;
        const Value next = target->value(m_keys.at(i));
        Observable *nextObservable = Observable::held(next);
        if (!nextObservable)
            break;
        m_levels.push_back(nextObservable);
        m_holders.push_back(next);
    }
}

void KeyPathObserver::detachFrom(int level)
{
    // Observers go before the resize, since dropping a holder may destroy the observable it kept
    // alive. The entry at `level` stays in the list without its observer, so attachFrom() can
    // start there again.
    for (size_t i = size_t(level); i < m_levels.size(); ++i)
        m_levels[i]->removeObserver(this, m_keys.at(qsizetype(i)));
    m_levels.resize(size_t(level) + 1);
    m_holders.resize(size_t(level) + 1);
}

void KeyPathObserver::changed(int level)
{
    if (!m_attached)
        return;
    if (level + 1 < int(m_keys.size())) {
        // An intermediate value changed: observe the new chain below it.
        detachFrom(level);
        m_levels[size_t(level)]->removeObserver(this, m_keys.at(level));
        attachFrom(level);
    }
    if (m_callback)
        m_callback(m_keyPath);
}
