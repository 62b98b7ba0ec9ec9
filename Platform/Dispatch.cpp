#include "Dispatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

namespace Dispatch {
namespace {

class MainQueue final : public Queue {
public:
    void async(std::function<void()> work) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            // Without an event loop there is no later turn; run the work now.
            work();
            return;
        }
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
    }
};

class PoolQueue final : public Queue {
public:
    explicit PoolQueue(QThread::Priority priority) { m_pool.setThreadPriority(priority); }
    ~PoolQueue() override { m_pool.waitForDone(); }
    void async(std::function<void()> work) override { m_pool.start(std::move(work)); }
    void waitForDone() { m_pool.waitForDone(); }

private:
    QThreadPool m_pool;
};

PoolQueue &pool(Priority priority)
{
    static PoolQueue high(QThread::HighPriority);
    static PoolQueue normal(QThread::NormalPriority);
    static PoolQueue low(QThread::LowPriority);
    static PoolQueue background(QThread::LowestPriority);
    switch (priority) {
    case Priority::High:
        return high;
    case Priority::Low:
        return low;
    case Priority::Background:
        return background;
    case Priority::Default:
        break;
    }
    return normal;
}

} // namespace

Queue &mainQueue()
{
    static MainQueue queue;
    return queue;
}

Queue &globalQueue(Priority priority)
{
    return pool(priority);
}

bool isMainThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void syncOnMain(const std::function<void()> &work)
{
    if (isMainThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
}

void waitForGlobalQueues()
{
    for (Priority p : {Priority::High, Priority::Default, Priority::Low, Priority::Background})
        pool(p).waitForDone();
}

} // namespace Dispatch
