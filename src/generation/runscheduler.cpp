#include "generation/runscheduler.h"

#include <QThreadPool>
#include <memory>
#include <mutex>

#include "platform/ui/backgroundwork.h"

namespace {

constexpr int kQueueThreads = 4;

std::mutex poolsMutex;
std::unique_ptr<QThreadPool> portPool;
std::unique_ptr<QThreadPool> queuePoolObject;

QThreadPool& pool(std::unique_ptr<QThreadPool>& slot, int threads) {
    std::lock_guard lock(poolsMutex);
    if (!slot) {
        slot = std::make_unique<QThreadPool>();
        slot->setMaxThreadCount(threads);
    }
    return *slot;
}

QThreadPool& portLane() { return pool(portPool, 1); }
QThreadPool& queuePool() { return pool(queuePoolObject, kQueueThreads); }

// Set on a queue pool thread while it runs a request.
thread_local bool t_queueRun = false;

}  // namespace

void scheduleRun(std::function<void()> run, bool usaSpoolImpressora) {
    // Counted from the request on, so the library is not unloaded under a queued run.
    auto token = std::make_shared<platform::ui::BackgroundWork::Token>();
    if (!usaSpoolImpressora) {
        portLane().start([run = std::move(run), token] { run(); });
        return;
    }
    queuePool().start([run = std::move(run), token] {
        t_queueRun = true;
        run();
        t_queueRun = false;
    });
}

void stopRunThreads() {
    std::unique_ptr<QThreadPool> ports, queue;
    {
        std::lock_guard lock(poolsMutex);
        ports = std::move(portPool);
        queue = std::move(queuePoolObject);
    }
    // Destroying a pool waits for its threads to end.
    ports.reset();
    queue.reset();
}

// Releasing a thread that was never reserved lets the pool start one more.
WaitingRun::WaitingRun() : released_(t_queueRun) {
    if (released_) queuePool().releaseThread();
}

WaitingRun::~WaitingRun() {
    if (released_) queuePool().reserveThread();
}
