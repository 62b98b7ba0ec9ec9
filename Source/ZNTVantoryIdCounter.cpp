#include "ZNTVantoryIdCounter.h"

#include <atomic>
#include <limits>

namespace {
constexpr qint64 kEmpty = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_counter{kEmpty};
} // namespace

qint64 ZNTVantoryIdCounter::next()
{
    qint64 current = g_counter.load();
    qint64 next = 0;
    do {
        next = (current == kEmpty ? 0 : current) + 1;
    } while (!g_counter.compare_exchange_weak(current, next));
    return next;
}

void ZNTVantoryIdCounter::raiseTo(qint64 highest)
{
    qint64 current = g_counter.load();
    while (current == kEmpty || current < highest) {
        if (g_counter.compare_exchange_weak(current, highest))
            return;
    }
}

std::optional<qint64> ZNTVantoryIdCounter::current()
{
    const qint64 value = g_counter.load();
    if (value == kEmpty)
        return std::nullopt;
    return value;
}

void ZNTVantoryIdCounter::resetForTesting()
{
    g_counter.store(kEmpty);
}
