#pragma once
// The process-wide id counter for products, versions, options and option values. It is the
// one model object shared across threads (the import draws ids on its queue), so it is atomic.

#include <QtGlobal>

#include <optional>

namespace ZNTVantoryIdCounter {
// Raises the counter by one and answers the new value (1 from an empty counter).
qint64 next();
// Takes `highest` when the counter is empty or holds a smaller value.
void raiseTo(qint64 highest);
// The current value; none while the counter is empty.
std::optional<qint64> current();
// Empties the counter, as at process start (tests only).
void resetForTesting();
} // namespace ZNTVantoryIdCounter
