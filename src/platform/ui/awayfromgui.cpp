#include "platform/ui/awayfromgui.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>
#include <thread>

#include "platform/ui/application.h"
#include "platform/ui/backgroundwork.h"

namespace platform::ui {

void runAwayFromGui(const std::function<void()>& work) {
    if (!QCoreApplication::instance() || !isMainThread()) return work();
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread thread([&] {
        // The library is not unloaded under the work.
        const BackgroundWork::Token token;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    thread.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace platform::ui
