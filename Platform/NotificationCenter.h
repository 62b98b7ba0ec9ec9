#pragma once
// The default notification centre: notifications posted by name with a sender and user info,
// delivered synchronously on the posting thread to every observer of that name.

#include "Dictionary.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct Notification {
    QString name;
    const void *sender = nullptr;
    DictionaryPtr userInfo;
};

class NotificationCenter final {
public:
    using Callback = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    // Observes `name`; a null `sender` observes the name for any sender. Answers a token.
    quint64 addObserver(const void *owner, const QString &name, Callback callback,
                        const void *sender = nullptr);
    // Removes the owner's observations of one name, or of all names.
    void removeObserver(const void *owner, const QString &name);
    void removeObserver(const void *owner);
    void removeObserverToken(quint64 token);
    bool isObserving(const void *owner, const QString &name = {}) const;

    void postNotification(const QString &name, const void *sender = nullptr,
                          const DictionaryPtr &userInfo = {});

private:
    struct Entry {
        quint64 token;
        const void *owner;
        QString name;
        const void *sender;
        std::shared_ptr<Callback> callback;
    };
    std::vector<Entry> m_entries;
    quint64 m_nextToken = 1;
};
