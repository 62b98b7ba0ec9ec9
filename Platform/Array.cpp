#include "Array.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<quint64> g_nextArrayToken{1};
}

ArrayPtr Array::create(std::initializer_list<Value> items)
{
    auto a = create();
    for (const Value &v : items)
        a->m_items.append(v);
    return a;
}

ArrayPtr Array::fromList(const QList<Value> &items)
{
    auto a = create();
    a->m_items = items;
    return a;
}

ArrayPtr Array::fromStrings(const QStringList &items)
{
    auto a = create();
    for (const QString &s : items)
        a->m_items.append(Value(s));
    return a;
}

int Array::indexOf(const Value &v) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items.at(i) == v)
            return i;
    return -1;
}

int Array::indexOfSame(const Value &v) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items.at(i).isSame(v))
            return i;
    return -1;
}

void Array::insert(int index, const Value &v)
{
    index = std::clamp(index, 0, count());
    notify({Change::Kind::Insert, Change::Phase::Before, index, 1});
    m_items.insert(index, v);
    notify({Change::Kind::Insert, Change::Phase::After, index, 1});
}

void Array::insertItems(int index, const QList<Value> &items)
{
    if (items.isEmpty())
        return;
    index = std::clamp(index, 0, count());
    const int added = int(items.size());
    notify({Change::Kind::Insert, Change::Phase::Before, index, added});
    m_items.insert(index, added, Value());
    std::copy(items.cbegin(), items.cend(), m_items.begin() + index);
    notify({Change::Kind::Insert, Change::Phase::After, index, added});
}

void Array::removeAt(int index)
{
    removeItems(index, 1);
}

void Array::removeItems(int index, int count)
{
    if (index < 0 || index >= this->count())
        return;
    count = std::min(count, this->count() - index);
    if (count <= 0)
        return;
    notify({Change::Kind::Remove, Change::Phase::Before, index, count});
    m_items.remove(index, count);
    notify({Change::Kind::Remove, Change::Phase::After, index, count});
}

void Array::replace(int index, const Value &v)
{
    if (index < 0 || index >= count())
        return;
    notify({Change::Kind::Replace, Change::Phase::Before, index, 1});
    m_items.replace(index, v);
    notify({Change::Kind::Replace, Change::Phase::After, index, 1});
}

void Array::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    const Value v = m_items.at(from);
    removeAt(from);
    insert(to, v);
}

void Array::clear()
{
    setItems({});
}

void Array::setItems(const QList<Value> &items)
{
    notify({Change::Kind::Reset, Change::Phase::Before, 0, count()});
    m_items = items;
    notify({Change::Kind::Reset, Change::Phase::After, 0, count()});
}

ArrayPtr Array::deepCopy() const
{
    auto copy = create();
    for (const Value &v : m_items)
        copy->m_items.append(v.deepCopy());
    return copy;
}

quint64 Array::addObserver(const void *owner, Callback callback)
{
    const quint64 token = g_nextArrayToken++;
    m_observers.push_back({token, owner, std::make_shared<Callback>(std::move(callback))});
    return token;
}

void Array::removeObserver(const void *owner)
{
    std::erase_if(m_observers, [&](const Entry &e) { return e.owner == owner; });
}

void Array::notify(const Change &change)
{
    if (m_observers.empty())
        return;
    std::vector<std::pair<quint64, std::shared_ptr<Callback>>> snapshot;
    for (const Entry &e : m_observers)
        snapshot.emplace_back(e.token, e.callback);
    for (const auto &entry : snapshot) {
        const quint64 token = entry.first;
        const auto &callback = entry.second;
        if (std::any_of(m_observers.begin(), m_observers.end(),
                        [&](const Entry &e) { return e.token == token; }))
            (*callback)(change);
    }
}
