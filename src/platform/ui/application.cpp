#include "platform/ui/application.h"

#include <QApplication>
#include <QThread>
#include <mutex>
#include <utility>

#include "platform/core/exceptions.h"

namespace platform::ui {

namespace {
std::mutex hookMutex;
QCoreApplication* ownApplication = nullptr;
ExceptionHook& hookSlot() {
    static ExceptionHook hook;
    return hook;
}
}  // namespace

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "prelabel";
    static char* argv[] = {name, nullptr};
    ownApplication = new QApplication(argc, argv);
}

void flushDeferredDeletes() {
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void releaseApplication() {
    if (!ownApplication) return;
    flushDeferredDeletes();
    delete std::exchange(ownApplication, nullptr);
}

bool isMainThread() {
    auto* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void runOnMainThread(const std::function<void()>& step) {
    if (isMainThread()) {
        step();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            try {
                step();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) std::rethrow_exception(failure);
}

void processMessages() { QCoreApplication::processEvents(); }

void setExceptionHook(ExceptionHook hook) {
    std::lock_guard lock(hookMutex);
    hookSlot() = std::move(hook);
}

void handleException(QObject* sender, const std::exception& error) {
    ExceptionHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = hookSlot();
    }
    if (hook) {
        hook(sender, error);
        return;
    }
    qWarning("%s", qPrintable(platform::messageOf(error)));
}

}  // namespace platform::ui
