#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

quint64 NotificationCenter::addObserver(const void *owner, const QString &name, Callback callback,
                                        const void *sender)
{
    const quint64 token = m_nextToken++;
    m_entries.push_back({token, owner, name, sender, std::make_shared<Callback>(std::move(callback))});
    return token;
}

void NotificationCenter::removeObserver(const void *owner, const QString &name)
{
    std::erase_if(m_entries, [&](const Entry &e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeObserver(const void *owner)
{
    std::erase_if(m_entries, [&](const Entry &e) { return e.owner == owner; });
}

void NotificationCenter::removeObserverToken(quint64 token)
{
    std::erase_if(m_entries, [&](const Entry &e) { return e.token == token; });
}

bool NotificationCenter::isObserving(const void *owner, const QString &name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) {
        return e.owner == owner && (name.isEmpty() || e.name == name);
    });
}

void NotificationCenter::postNotification(const QString &name, const void *sender,
                                          const DictionaryPtr &userInfo)
{
    const Notification notification{name, sender, userInfo};
    // Observers may add or remove observations while being told, so walk a snapshot of the
    // tokens and skip entries removed on the way.
    std::vector<quint64> tokens;
    for (const Entry &e : m_entries) {
        if (e.name == name && (!e.sender || e.sender == sender))
            tokens.push_back(e.token);
    }
    for (quint64 token : tokens) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry &e) { return e.token == token; });
        if (it == m_entries.end())
            continue;
        const std::shared_ptr<Callback> callback = it->callback;
        (*callback)(notification);
    }
}
