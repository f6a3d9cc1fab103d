#include "platform/ui/backgroundwork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/application.h"

namespace platform::ui {

namespace {
std::atomic<int> counter{0};
}  // namespace

BackgroundWork::Token::Token() { ++counter; }
BackgroundWork::Token::~Token() { --counter; }

int BackgroundWork::running() { return counter.load(); }

void BackgroundWork::waitAll() {
    using namespace std::chrono_literals;
    while (counter.load() > 0) {
        if (QCoreApplication::instance() && isMainThread()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace platform::ui
