#include "Observable.h"

#include "Dictionary.h"
#include "Object.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<quint64> g_nextToken{1};
} // namespace

Observable::~Observable() = default;

Observable *Observable::held(const Value &value)
{
    if (auto d = value.toDictionary())
        return d.get();
    if (auto o = value.toObject())
        return o.get();
    return nullptr;
}

Value Observable::valueForKeyPath(const QString &keyPath) const
{
    const QStringList keys = keyPath.split(QLatin1Char('.'));
    Value current = value(keys.first());
    for (qsizetype i = 1; i < keys.size(); ++i) {
        Observable *next = held(current);
        if (!next)
            return {};
        current = next->value(keys.at(i));
    }
    return current;
}

void Observable::setValueForKeyPath(const Value &value, const QString &keyPath)
{
    const qsizetype dot = keyPath.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        setValue(value, keyPath);
        return;
    }
    const Value holder = valueForKeyPath(keyPath.left(dot));
    if (Observable *target = held(holder))
        target->setValue(value, keyPath.mid(dot + 1));
}

quint64 Observable::addObserver(const void *owner, const QString &key, Callback callback)
{
    const quint64 token = g_nextToken++;
    m_observers.push_back({token, owner, key, std::make_shared<Callback>(std::move(callback))});
    return token;
}

void Observable::removeObserver(const void *owner, const QString &key)
{
    std::erase_if(m_observers, [&](const Entry &e) { return e.owner == owner && e.key == key; });
}

void Observable::removeObserver(const void *owner)
{
    std::erase_if(m_observers, [&](const Entry &e) { return e.owner == owner; });
}

void Observable::removeObserverToken(quint64 token)
{
    std::erase_if(m_observers, [&](const Entry &e) { return e.token == token; });
}

bool Observable::isObservedBy(const void *owner) const
{
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const Entry &e) { return e.owner == owner; });
}

int Observable::observerCount() const
{
    return int(m_observers.size());
}

void Observable::didChangeValueForKey(const QString &key)
{
    // Callbacks may add or remove observers (or re-attach key-path observers): work on a
    // snapshot and skip entries removed meanwhile.
    std::vector<std::pair<quint64, std::shared_ptr<Callback>>> snapshot;
    for (const Entry &e : m_observers)
        if (e.key == key)
            snapshot.emplace_back(e.token, e.callback);
    for (const auto &entry : snapshot) {
        const quint64 token = entry.first;
        const auto &callback = entry.second;
        const bool stillThere = std::any_of(m_observers.begin(), m_observers.end(),
                                            [&](const Entry &e) { return e.token == token; });
        if (stillThere)
            (*callback)(key);
    }
}
