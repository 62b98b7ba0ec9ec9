#pragma once
// Main and global queues. The main queue runs work in order on the GUI thread's event loop;
// global queues run work on thread pools of a given priority.

#include <functional>

namespace Dispatch {

enum class Priority { High, Default, Low, Background };

class Queue {
public:
    virtual ~Queue() = default;
    virtual void async(std::function<void()> work) = 0;
};

// Work queued here runs in the order it was queued, in later turns of the event loop.
Queue &mainQueue();
Queue &globalQueue(Priority priority = Priority::Default);

// Runs `work` on the main thread and waits for it; runs it at once on the main thread.
void syncOnMain(const std::function<void()> &work);
bool isMainThread();
// Waits until the work queued on the global queues has finished (tests, shutdown).
void waitForGlobalQueues();

} // namespace Dispatch
